#!/usr/bin/env bash
# Checks that the sources keep the layers. A core module includes only its own
# headers and those of the modules below it; app/ and cli/ include any core module
# but not each other; nothing but app/ includes Qt. Every folder of src/ is a core
# module or one of the two programs, so no source escapes the check or the build.
# Each offence is printed as FILE:LINE: what is wrong; the exit status is 1 if any.
#
# Usage: check_layers.sh ROOT "MODULE ..."
#   ROOT    the source tree (its src/ is read, file names are printed relative to it)
#   MODULE  the core's modules, lowest first: VRX_CORE_MODULES of src/CMakeLists.txt
set -euo pipefail

root=$1
read -r -a modules <<<"$2"
programs=(app cli)
order="${modules[*]} app|cli"
order=${order// / < }

declare -A rank
for i in "${!modules[@]}"; do rank[${modules[$i]}]=$i; done
for program in "${programs[@]}"; do rank[$program]=${#modules[@]}; done

offences=0
offence() {
  echo "$1: $2"
  offences=$((offences + 1))
}

cd "$root"
for dir in src/*/; do
  folder=$(basename "$dir")
  [[ -v rank[$folder] ]] ||
    offence "src/$folder/" "a folder that is neither a core module (VRX_CORE_MODULES in src/CMakeLists.txt) nor app/ or cli/"
done

# Every include line of every source, as FILE:LINE:TEXT.
files=$(find src -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inc' \) | wc -l)
while IFS=: read -r file line text; do
  own=${file#src/}
  own=${own%%/*}
  [[ -v rank[$own] ]] || continue  # reported above

  # A module's header: "module/name.h".
  if [[ $text =~ \"([^\"/]+)/([^\"]*)\" ]]; then
    target=${BASH_REMATCH[1]}
    header="$target/${BASH_REMATCH[2]}"
    [[ $target == "$own" ]] && continue
    if [[ ! -v rank[$target] ]]; then
      offence "$file:$line" "includes $header, which is in no module ($order)"
    elif ((rank[$target] > rank[$own])); then
      offence "$file:$line" "$own includes $header of the higher module $target ($order)"
    elif ((rank[$target] == rank[$own])); then
      offence "$file:$line" "$own includes $header: app and cli do not include each other"
    fi
  # A Qt header: <QString>, <QtCore/...>.
  elif [[ $own != app && $text =~ \<Q[^\>]*\> ]]; then
    offence "$file:$line" "$own includes the Qt header ${BASH_REMATCH[0]}; only app/ may"
  fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inc' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"/]+/|<Q)' src | sort -t: -k1,1 -k2,2n)

if ((offences > 0)); then
  echo "$offences offence(s) against the layers in $files files"
  exit 1
fi
echo "layers kept: $files files include only their own module and those below it ($order)"

#include "document/document.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include "rules/duty.h"
#include "rules/selling.h"
#include "model/sheet_flags.h"

namespace vrx {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // A folder opens as a stream on this system, and reading it then throws: only a
  // file is read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    bytes.clear();
    return false;
  }
  return !in.bad();
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  // The temporary file lies beside the target, so the rename never crosses a file
  // system and either the old or the new file is there at every moment.
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const auto abandon = [&](int code) {
    error = std::strerror(code);
    close(fd);
    unlink(temp.c_str());
    return false;
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  // A document is readable by its owner's group as any new file would be.
  if (fchmod(fd, 0644) != 0) return abandon(errno);
  if (fsync(fd) != 0) return abandon(errno);
  if (close(fd) != 0) {
    error = std::strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a failure here no longer endangers either file.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

CVRXDoc::CVRXDoc(const AppSettings& settings, MessageSink& messages)
    : settings_(settings),
      rules_(BuiltInInstallationRules(settings.country)),
      messages_(messages),
      content_(std::make_unique<DocumentContent>()) {}

CVRXDoc::~CVRXDoc() = default;

void CVRXDoc::SetInstallation(const InstallationRules& rules, std::string templatePath) {
  rules_ = rules;
  templatePath_ = std::move(templatePath);
}

Context MakeContentContext(const DocumentContent& content, const AppSettings& settings, const InstallationRules& rules,
                           MessageSink& messages, Interactive interactive, EngineState* state) {
  Context context{settings, content.taxScale, messages, interactive, state};
  context.duty.activeScale = &content.dutyScale;
  context.duty.fees = &rules.fees;
  context.duty.scales = &rules.stampDuty;
  context.commission = &content.commissionScale;
  return context;
}

Context CVRXDoc::MakeContext(Interactive interactive) {
  return MakeContentContext(*content_, settings_, rules_, messages_, interactive, &engine_);
}

void CVRXDoc::RecalculateDocument(Interactive interactive) { Recalculate(content_->model, MakeContext(interactive)); }

TaxScaleTable CVRXDoc::TaxTableInForce() const {
  // The installation's sets serve analyses of its own list; an analysis of the other
  // list has only the built-in sets to go by.
  TaxScaleTable table =
      rules_.tax.list == ScaleListFor(settings_.country) ? rules_.tax : LoadBuiltInTaxScales(ScaleListFor(settings_.country));
  table.defaultSet = static_cast<int16_t>(settings_.defaultTaxSet);
  return table;
}

std::unique_ptr<DocumentContent> CVRXDoc::DefaultContent(const CalendarDate& today, MessageSink& messages) const {
  auto fresh = std::make_unique<DocumentContent>();
  fresh->versionText = std::string(kProgramVersionTag) + kProgramRevisionDigit;
  NewAnalysis(fresh->model, fresh->taxScale, TaxTableInForce(), settings_, today, messages);
  fresh->dutyScale = rules_.stampDuty.scale(settings_.region);
  // An Australian analysis pays the commission of its state; elsewhere the country's
  // one scale applies.
  const Region commissionRegion =
      settings_.country == Country::Australia ? settings_.region : DefaultCommissionRegion(settings_.country);
  fresh->commissionScale = SelectCommissionRegion(rules_.commission, commissionRegion);
  return fresh;
}

void CVRXDoc::ReadTemplate(DocumentContent& content) {
  std::error_code ec;
  if (templatePath_.empty() || !std::filesystem::exists(templatePath_, ec)) return;
  std::vector<uint8_t> bytes;
  // The template is read into a copy, so a damaged one leaves nothing half-read.
  auto read = std::make_unique<DocumentContent>(content);
  if (!ReadFileBytes(templatePath_, bytes) ||
      !ReadDocument(bytes, DocumentKind::Analysis, *read, messages_, &rules_).ok) {
    messages_.show(MessageKind::Warning, kTemplateIgnored);
    return;
  }
  read->model.region = RegionOfDutyScale(*read);
  content = std::move(*read);
}

void CVRXDoc::NewDocument(const CalendarDate& today) {
  auto fresh = DefaultContent(today, messages_);
  ReadTemplate(*fresh);
  // Whatever the template held, a new analysis is bought this year.
  fresh->model.inv(InvRow::EndOfYear, 0) = today.year;
  settings_.country = fresh->model.country;
  settings_.region = fresh->model.region;
  content_ = std::move(fresh);
  fileName_.clear();
  PostLoadSetup();
  engine_ = EngineState{};
  RecalculateDocument();
  stateId_ = savedStateId_ = nextStateId_++;
}

Region CVRXDoc::RegionOfDutyScale(const DocumentContent& content) const {
  // The file keeps the duty scale, not the region; the region whose scale it is
  // follows from it. Where two regions share a scale, the country decides first.
  Region remembered = settings_.region;
  if (content.model.country == Country::NewZealand) remembered = Region::NZ;
  if (content.model.country == Country::USA) remembered = Region::Other;
  StampDutyScaleTable table = rules_.stampDuty;
  return FindActiveRegion(table, content.dutyScale, remembered);
}

ReadOutcome CVRXDoc::OpenDocument(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    messages_.show(MessageKind::Warning, "Cannot open " + path);
    return ReadOutcome{.ok = false, .problem = ReadProblem::FileUnreadable};
  }
  return OpenDocumentBytes(bytes, path);
}

ReadOutcome CVRXDoc::OpenDocumentBytes(std::span<const uint8_t> bytes, const std::string& path) {
  // Read into a document of defaults; the open one is replaced only on success.
  NullMessageSink quiet;  // the defaults were shown to be sound when the program started
  auto fresh = DefaultContent(Today(), quiet);
  const ReadOutcome outcome = ReadDocument(bytes, DocumentKind::Analysis, *fresh, messages_, &rules_);
  if (!outcome.ok) return outcome;
  AdoptReadContent(std::move(fresh), path);
  return outcome;
}

void CVRXDoc::AdoptReadContent(std::unique_ptr<DocumentContent> read, const std::string& path) {
  read->model.region = RegionOfDutyScale(*read);
  // A document made in another country brings that country's rules with it.
  settings_.country = read->model.country;
  settings_.region = read->model.region;
  content_ = std::move(read);
  fileName_ = path;
  PostLoadSetup();
  engine_ = EngineState{};
  RecalculateDocument();
  stateId_ = savedStateId_ = nextStateId_++;
}

bool CVRXDoc::RevertDocument() {
  if (fileName_.empty()) return false;
  // Opening the file again gives exactly what opening it gave: the read starts from
  // the defaults, not from the figures being thrown away.
  return OpenDocument(fileName_).ok;
}

void CVRXDoc::ReapplyCountryDefaults() {
  TakeSnapshot();
  AnalysisModel& m = content_->model;
  m.country = settings_.country;
  m.region = settings_.region;
  ApplyCountryFittings(m);
  (void)SelectTaxScale(TaxTableInForce(), settings_.defaultTaxSet, content_->taxScale, m);
  // The entity code comes from a checked setting; SetEntity says so if it is not.
  (void)SetEntity(m, static_cast<int>(settings_.entity), messages_);
  content_->dutyScale = rules_.stampDuty.scale(m.region);
  const Region commissionRegion =
      m.country == Country::Australia ? m.region : DefaultCommissionRegion(m.country);
  content_->commissionScale = SelectCommissionRegion(rules_.commission, commissionRegion);
  ApplyPriceChange(m);
  RecalculateDocument(Interactive::Yes);
}

std::vector<uint8_t> CVRXDoc::DocumentBytes() const {
  std::vector<uint8_t> bytes;
  NullMessageSink quiet;
  // The writer fails only when it is given no buffer, and this one exists.
  (void)WriteDocument(&bytes, DocumentKind::Analysis, *content_, quiet);
  return bytes;
}

bool CVRXDoc::SaveDocument(const std::string& path) {
  content_->versionText = std::string(kProgramVersionTag) + kProgramRevisionDigit;
  const std::vector<uint8_t> bytes = DocumentBytes();
  std::string error;
  if (!WriteFileAtomically(path, bytes, error)) {
    messages_.show(MessageKind::Error, std::string(kSaveFailed) + " (" + path + ": " + error + ")");
    return false;
  }
  fileName_ = path;
  const std::size_t slash = path.find_last_of('/');
  title_ = slash == std::string::npos ? path : path.substr(slash + 1);
  savedStateId_ = stateId_;
  return true;
}

void CVRXDoc::PostLoadSetup() {
  title_ = std::string(kUntitled);
  if (!fileName_.empty()) {
    const std::size_t slash = fileName_.find_last_of('/');
    title_ = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
  }
  AnalysisModel& m = content_->model;
  OptionSlot chosen = OptionSlot::SheetInvestment;
  if (m.isOn(OptionSlot::SheetHomeLoan)) {
    chosen = OptionSlot::SheetHomeLoan;
  } else if (m.isOn(OptionSlot::SheetLinked)) {
    chosen = OptionSlot::SheetLinked;
  } else if (m.isOn(OptionSlot::SheetWealthBuilder)) {
    chosen = OptionSlot::SheetWealthBuilder;
  }
  SelectSheetFlag(m, chosen);

  // The images of the previous document stay in memory but are no longer offered.
  undoCount_ = 0;
  undoAvailable_ = 0;
  redoCount_ = 0;
}

ShownSheet CVRXDoc::shownSheet() const {
  const AnalysisModel& m = content_->model;
  if (m.isOn(OptionSlot::SheetHomeLoan)) return ShownSheet::HomeLoan;
  if (m.isOn(OptionSlot::SheetLinked)) return ShownSheet::Linked;
  if (m.isOn(OptionSlot::SheetWealthBuilder)) return ShownSheet::WealthBuilder;
  return ShownSheet::Investment;
}

void CVRXDoc::StoreImage(int slot) {
  Snapshot& image = ring_[static_cast<std::size_t>(slot)];
  if (image.content) {
    *image.content = *content_;  // reuses the slot's storage
  } else {
    image.content = std::make_unique<DocumentContent>(*content_);
  }
  image.stateId = stateId_;
}

void CVRXDoc::RestoreImage(int slot) {
  const Snapshot& image = ring_[static_cast<std::size_t>(slot)];
  *content_ = *image.content;
  stateId_ = image.stateId;
}

void CVRXDoc::TakeSnapshot() {
  StoreImage(undoCount_ % kUndoSlots);
  // The change about to be made gives a new state.
  stateId_ = nextStateId_++;
  ++undoCount_;
  redoCount_ = 0;
  undoAvailable_ = std::min(undoAvailable_ + 1, kUndoSteps);
}

CVRXDoc::Checkpoint CVRXDoc::MakeCheckpoint() const {
  return {std::make_unique<DocumentContent>(*content_), stateId_};
}

void CVRXDoc::RestoreCheckpoint(const Checkpoint& checkpoint) {
  if (!checkpoint.content) return;
  *content_ = *checkpoint.content;
  stateId_ = checkpoint.stateId;
}

void CVRXDoc::CommitCheckpoint(const Checkpoint& checkpoint) {
  if (!checkpoint.content) return;
  // The ring slot receives the checkpoint's image rather than the current content.
  Snapshot& image = ring_[static_cast<std::size_t>(undoCount_ % kUndoSlots)];
  if (image.content) {
    *image.content = *checkpoint.content;
  } else {
    image.content = std::make_unique<DocumentContent>(*checkpoint.content);
  }
  image.stateId = checkpoint.stateId;
  stateId_ = nextStateId_++;
  ++undoCount_;
  redoCount_ = 0;
  undoAvailable_ = std::min(undoAvailable_ + 1, kUndoSteps);
}

bool CVRXDoc::Undo() {
  if (undoAvailable_ < 1 || undoCount_ < 1) return false;
  // The current state goes into the slot after the one restored, so redo can return.
  StoreImage(undoCount_ % kUndoSlots);
  RestoreImage((undoCount_ - 1) % kUndoSlots);
  --undoAvailable_;
  --undoCount_;
  ++redoCount_;
  return true;
}

bool CVRXDoc::Redo() {
  if (redoCount_ < 1) return false;
  RestoreImage((undoCount_ + 1) % kUndoSlots);
  ++undoAvailable_;
  ++undoCount_;
  --redoCount_;
  return true;
}

bool CVRXDoc::QueryClose() {
  if (!isModified()) return true;
  if (messages_.ask("Save changes to " + title_ + "?", Answer::Yes) == Answer::No) return true;
  if (fileName_.empty()) return false;  // nowhere to save it without asking for a name
  return SaveDocument(fileName_);
}

}  // namespace vrx

#pragma once
// The routines of the grid-dialog framework run on a description directly rather
// than on a variable number of the registry: the dialog session uses them, and so
// can a test or a tool that brings a description of its own.

#include <string>

#include "input/dialog.h"

namespace vrx {

/// DialogLayout on `dialog`, with `caption` as the dialog's caption. False, with
/// "No dialog layout - notify Kestrell", when the description has no layout.
[[nodiscard]] bool LayoutDescribed(const DialogDescription& dialog, std::string caption, DialogState& state,
                     const DialogEnv& env);
/// Inithelp, Changehelp and DoOKhelp on `dialog`.
void InitDescribed(const DialogDescription& dialog, DialogState& state, DialogEnv& env);
void ChangeDescribed(const DialogDescription& dialog, DialogState& state, DialogEnv& env, int index);
void ApplyDescribed(const DialogDescription& dialog, DialogState& state, DialogEnv& env);

}  // namespace vrx

#pragma once
// CVRXDoc: the open analysis. It owns the document content (the model with its text
// lists, the notes, the picture and the active scales), the file name, the modified
// flag and the undo ring. The desktop application holds one and forwards its
// commands; vrx-cli and the tests use it without a window.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/document_file.h"
#include "model/messages.h"
#include "model/settings.h"
#include "projection/projection.h"

namespace vrx {

inline constexpr std::string_view kUntitled = "Untitled";
inline constexpr std::string_view kSaveFailed = "The document could not be saved; the file on disk is unchanged";
inline constexpr std::string_view kTemplateIgnored =
    "The default template could not be read: the new analysis starts from the built-in defaults";

/// The sheet a document is shown on, from its sheet flags.
enum class ShownSheet { HomeLoan, Investment, Linked, WealthBuilder };

class CVRXDoc {
 public:
  /// Five undo steps are offered; the ring has one slot more, so that the current
  /// state written away by an undo never overwrites the oldest state still offered.
  static constexpr int kUndoSteps = 5;
  static constexpr int kUndoSlots = kUndoSteps + 1;

  CVRXDoc(const AppSettings& settings, MessageSink& messages);
  ~CVRXDoc();
  CVRXDoc(const CVRXDoc&) = delete;
  CVRXDoc& operator=(const CVRXDoc&) = delete;

  DocumentContent& content() { return *content_; }
  const DocumentContent& content() const { return *content_; }
  AnalysisModel& model() { return content_->model; }
  const AnalysisModel& model() const { return content_->model; }
  const AppSettings& settings() const { return settings_; }
  /// The display choices and country settings new analyses and recalculations use.
  void SetSettings(const AppSettings& settings) { settings_ = settings; }

  /// The installation's rule tables, which new analyses start from and which stand in
  /// for a scale a read file cannot supply, and the default template's path (empty:
  /// new analyses use no template). Until set, the built-in tables of the settings'
  /// country are used.
  void SetInstallation(const InstallationRules& rules, std::string templatePath);
  const InstallationRules& rules() const { return rules_; }
  const std::string& templatePath() const { return templatePath_; }

  /// What a recalculation of this document needs: the settings, its tax and duty
  /// scales, the messages and the once-only message state.
  Context MakeContext(Interactive interactive);

  /// A new analysis: the defaults of the settings' country, region and entity, the
  /// installation's default tax scale set, the region's duty scale and the commission
  /// scale; then the default template read over them as any document is, when there is
  /// one; then the purchase year of `today`, PostLoadSetup and a recalculation. A
  /// template that cannot be read is ignored whole, and the user is told.
  void NewDocument(const CalendarDate& today);

  /// Reads the document's file again, as opening it does, so the analysis is exactly
  /// what an open of the file gives. False, with the document, its modified mark and
  /// its undo steps untouched, when there is no file name or the file cannot be read
  /// (the reason has been shown).
  [[nodiscard]] bool RevertDocument();

  /// Brings the open analysis in line with the settings' country as one undo step:
  /// the country and region, the country's fittings names and rates, the default tax
  /// scale set of the installation with its capital gains percentage, the default
  /// entity, the region's duty and commission scales and the price-led purchase
  /// figures; then recalculates.
  void ReapplyCountryDefaults();

  /// Reads a document file. The file is read into a new document, which replaces the
  /// open one only when the read succeeds; on failure the open document, its file
  /// name and its undo steps stay exactly as they were. On success PostLoadSetup runs
  /// and the model is recalculated. The outcome is the reader's, or FileUnreadable
  /// ("Cannot open ..." shown) when the file cannot be read.
  [[nodiscard]] ReadOutcome OpenDocument(const std::string& path);
  /// The same from bytes already in memory (`path` becomes the file name).
  [[nodiscard]] ReadOutcome OpenDocumentBytes(std::span<const uint8_t> bytes, const std::string& path);

  /// Writes the whole document to `path` atomically: a temporary file in the same
  /// folder is written, flushed to the disk and renamed over the target, so a failed
  /// save leaves the old file whole. Clears the modified flag and takes `path` as the
  /// file name on success; says so and keeps the flag on failure.
  [[nodiscard]] bool SaveDocument(const std::string& path);

  /// The file image of the document as it stands.
  std::vector<uint8_t> DocumentBytes() const;

  /// Recalculates the model with this document's scales.
  void RecalculateDocument(Interactive interactive = Interactive::No);

  /// After a new or opened document: the title, the shown sheet from the sheet flags,
  /// and an undo ring with nothing offered.
  void PostLoadSetup();
  ShownSheet shownSheet() const;

  // Undo and redo work on images of the whole in-memory document, the tables that
  // the file does not store included, so a restore needs no recalculation.

  /// Called by every model-changing command before it changes anything: keeps an
  /// image of the document and marks it modified. Redo is no longer offered.
  void TakeSnapshot();
  /// Puts back the state before the last snapshot; false when nothing is offered.
  bool Undo();
  /// Puts back the state an undo left; false when nothing is offered.
  bool Redo();
  /// An image of the document as it stands (content and modified state), for a
  /// change that may be abandoned: a dialog that writes the model as the user types.
  struct Checkpoint {
    std::unique_ptr<DocumentContent> content;
    uint64_t stateId = 0;
  };
  Checkpoint MakeCheckpoint() const;
  /// Puts the document back exactly as it was at the checkpoint, the modified flag
  /// included; the undo steps are untouched.
  void RestoreCheckpoint(const Checkpoint& checkpoint);
  /// Offers the state at the checkpoint as the undo step of the changes made since,
  /// as if TakeSnapshot had been called then; marks the document modified.
  void CommitCheckpoint(const Checkpoint& checkpoint);

  int undoAvailable() const { return undoAvailable_; }
  int redoCount() const { return redoCount_; }

  /// Whether the document differs from its file (or is new and changed). It follows
  /// the states themselves: undoing back to the saved state clears it, and undoing
  /// past it sets it again.
  bool isModified() const { return stateId_ != savedStateId_; }
  /// For commands that change the model without a snapshot.
  void MarkModified() { stateId_ = nextStateId_++; }

  /// Before the document is closed or replaced: when it is modified, asks whether to
  /// save it; a yes saves it to its file (a new document has none and stays open).
  /// Returns whether closing may go ahead.
  [[nodiscard]] bool QueryClose();

  const std::string& fileName() const { return fileName_; }
  const std::string& title() const { return title_; }

 private:
  struct Snapshot {
    std::unique_ptr<DocumentContent> content;
    uint64_t stateId = 0;
  };
  void StoreImage(int slot);
  void RestoreImage(int slot);
  Region RegionOfDutyScale(const DocumentContent& content) const;
  std::unique_ptr<DocumentContent> DefaultContent(const CalendarDate& today, MessageSink& messages) const;
  TaxScaleTable TaxTableInForce() const;
  void ReadTemplate(DocumentContent& content);
  // Puts read content in place of the open one, as opening a file does.
  void AdoptReadContent(std::unique_ptr<DocumentContent> read, const std::string& path);

  AppSettings settings_;
  InstallationRules rules_;
  std::string templatePath_;
  MessageSink& messages_;
  EngineState engine_;
  std::unique_ptr<DocumentContent> content_;
  std::string fileName_;
  std::string title_{kUntitled};

  std::array<Snapshot, kUndoSlots> ring_;
  int undoCount_ = 0;
  int undoAvailable_ = 0;
  int redoCount_ = 0;

  // Every distinct state of the document gets a number; the file holds one of them.
  uint64_t stateId_ = 0;
  uint64_t savedStateId_ = 0;
  uint64_t nextStateId_ = 1;
};

/// What a recalculation of `content` needs: the settings, the content's tax, duty and
/// commission scales with the installation's fee figures and duty scales, and the
/// messages. Every reference points into the arguments, so a copy of a document's
/// content with its own settings and rules can be recalculated on another thread.
Context MakeContentContext(const DocumentContent& content, const AppSettings& settings, const InstallationRules& rules,
                           MessageSink& messages, Interactive interactive, EngineState* state);

/// Reads a whole file into memory; false when it cannot be opened or read.
[[nodiscard]] bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

/// Replaces the file at `path` with `bytes` atomically (temporary file in the same
/// folder, write, flush, fsync, rename). False, with the old file untouched, on any
/// failure; `error` then says why.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

}  // namespace vrx

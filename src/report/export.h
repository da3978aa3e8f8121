#pragma once
// The figures of the shown sheet as a tab-delimited text file that a spreadsheet
// program reads: one line per row, the row's label, then its values from the model
// tables at full precision (not the cells' display texts). Also the file name the
// export proposes and the writing of the file.
//
// The file is 8-bit text in code page 1252, every line ended by CR LF, with no header
// and nothing after the last line. A data line is the label followed, for each value,
// by a tab and the value in fixed notation with six decimals (750000 is written
// 750000.000000, NoValue -99000000000.000000). A heading line is its text alone.
//
// The value columns are the years: a row of 41 values holds years 0..40; a row of 40
// values holds years 1..40 and its label ends with a tab so that the first value falls
// into the year-1 column; a row of one value holds a single figure. Several rows of
// the Wealth Builder have always been written without that tab, their year 1 in the
// year-0 column; spreadsheets made from earlier files expect them there, so they stay.

#include <string>
#include <string_view>

#include "document/document.h"
#include "model/model.h"
#include "sheet/sheet.h"

namespace vrx {

/// The message of an export file that could not be written.
inline constexpr std::string_view kUnableToCreateFile = "Unable to create file";

/// The extension the export dialog gives a file name without one.
inline constexpr std::string_view kExportExtension = "txt";

/// The suffix of a sheet's proposed file name: "_investment", "_homeloan",
/// "_linkedloan" or "_wealthbuilder".
std::string_view ExportFileSuffix(ShownSheet sheet);

/// The file name the export proposes: the document's path without its file name's
/// extension, followed by the sheet's suffix ("/a/client.old.vrx" gives
/// "/a/client.old_investment"; "my.files/client" gives "my.files/client_investment").
/// A file name starting with its only '.' has no extension. An untitled document
/// (empty path) proposes the suffix alone.
std::string ExportFileName(std::string_view documentPath, ShownSheet sheet);

/// The export file of the sheet the model's flags choose (SheetOfModel), as CP1252
/// bytes. `shown` holds that sheet's label cells as the sheet shows them (built and
/// refreshed for the same model), which give the labels of the rows whose text the
/// user may change or that follow the options. Control characters in those labels,
/// and in the lender's ratio name, are written as spaces: a tab or line end there
/// would shift the columns of the file.
std::string ExportSheetBytes(const AnalysisModel& model, const SheetCells& shown);

/// Writes the export file to `path` through WriteFileAtomically: the file is whole or
/// not there (an existing file is replaced only by a complete new one). False, with
/// `error` saying why, when it could not be written.
[[nodiscard]] bool WriteExportFile(const std::string& path, const AnalysisModel& model, const SheetCells& shown,
                                   std::string& error);

}  // namespace vrx

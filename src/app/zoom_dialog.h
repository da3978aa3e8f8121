#pragma once
// The "Zoom" dialog: the sheet's zoom as a percentage in an edit, a slider, and a
// button that puts back the default zoom of the settings.

#include <QDialog>

#include "model/settings.h"

class QLineEdit;
class QSlider;

namespace vrx::app {

class ZoomDialog : public QDialog {
  Q_OBJECT
 public:
  ZoomDialog(int zoom, int defaultZoom, const AppSettings& settings, QWidget* parent = nullptr);

  /// The zoom typed or chosen, read as a typed figure is; 0 when it is 0 or less or
  /// no figure (the view then takes the default zoom), at most 500.
  int zoom() const;
  QLineEdit* edit() const { return edit_; }
  QSlider* slider() const { return slider_; }

 private:
  const AppSettings& settings_;
  int defaultZoom_;
  QLineEdit* edit_;
  QSlider* slider_;
};

/// The slider's largest position for a default zoom: 30 × the larger of 10 and
/// (default zoom / 10, whole-number division).
int ZoomSliderMaximum(int defaultZoom);

}  // namespace vrx::app

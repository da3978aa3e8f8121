/*
 * The Zoom dialog: the edit holds the zoom text, and the slider and the reset button only rewrite
 * that text. zoom() parses the edit with the settings' figure rules when it is asked, so the edit
 * alone decides the result.
 */
#include "app/zoom_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "input/value_entry.h"

namespace vrx::app {
namespace {

// Percentages with two decimals; QString::number ignores the locale.
QString TwoDecimals(double percent) { return QString::number(percent, 'f', 2) + QLatin1Char('%'); }

}  // namespace

// Example: default 100 gives 100/10 = 10, so 300; a default of 250 gives 750; any default below
// 100 still gives 300.
int ZoomSliderMaximum(int defaultZoom) { return 30 * std::max(10, defaultZoom / 10); }

ZoomDialog::ZoomDialog(int zoom, int defaultZoom, const AppSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), defaultZoom_(defaultZoom) {
  setWindowTitle(QStringLiteral("Zoom"));
  edit_ = new QLineEdit(QString::number(zoom) + QLatin1Char('%'));
  edit_->selectAll();
  slider_ = new QSlider(Qt::Horizontal);
  slider_->setRange(10, ZoomSliderMaximum(defaultZoom));
  slider_->setPageStep(20);
  // This runs before the valueChanged connection, so the edit keeps its plain "N%" until the
  // slider moves. QSlider clamps a zoom outside its range.
  slider_->setValue(zoom);
  auto* reset = new QPushButton(QStringLiteral("Reset to:"));
  auto* defaultLabel = new QLabel(TwoDecimals(defaultZoom));

  connect(slider_, &QSlider::valueChanged, this, [this](int value) { edit_->setText(TwoDecimals(value)); });
  connect(reset, &QPushButton::clicked, this, [this] { edit_->setText(TwoDecimals(defaultZoom_)); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(edit_, 0, 0);
  grid->addWidget(slider_, 0, 1, 1, 2);
  grid->addWidget(reset, 1, 0);
  grid->addWidget(defaultLabel, 1, 1);
  grid->addWidget(buttons, 2, 0, 1, 3);
  edit_->setFocus();
}

int ZoomDialog::zoom() const {
  const QByteArray text = edit_->text().toUtf8();
  const double value = ParseValue(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), settings_);
  // NoValue is far below zero, so a text that is no figure means the default zoom too.
  if (!(value > 0.0)) return 0;
  // Capped at 500 before rounding, then clamped to 1..500: 0.4 rounds to 0 and becomes 1, and 800
  // becomes 500.
  return static_cast<int>(std::clamp(std::lround(std::min(value, 500.0)), 1L, 500L));
}

}  // namespace vrx::app

/*
 * A row holding a caption and a list that picks the chart view, plus static helpers that name each
 * view's chart and pick the view for a clicked latitude. A list index maps to kViews by position,
 * so the texts in languageChange must stay in kViews order. A user's pick leaves as viewChanged,
 * while languageChange refills the list silently and keeps its index.
 */
#include "ui/chartviewswitch.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kCaptionGap_px = 6;

// The list's items, in this order.
constexpr chart::ChartView kViews[] = {chart::ChartView::Mercator, chart::ChartView::Arctic,
                                       chart::ChartView::Antarctic};

}  // namespace

ChartViewSwitch::ChartViewSwitch(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChartViewSwitch"));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("ChartViewCaption"));
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("ChartViewComboBox"));
    // The buddy lets the caption's & mnemonic move focus to the list.
    caption_->setBuddy(list_);
    // The dialog's own text colour is the result's red, which children inherit: these take the
    // desktop's text colours, light or dark.
    for (QWidget* part : {static_cast<QWidget*>(caption_), static_cast<QWidget*>(list_)}) {
        QPalette palette = part->palette();
        // The application palette for the part's class, which does not carry the dialog's red.
        const QPalette desktop = QApplication::palette(part);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, desktop.color(role));
        part->setPalette(palette);
    }
    // One line: the caption, then the list.
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(kCaptionGap_px);
    row_->addWidget(caption_);
    row_->addWidget(list_, 1);
    // Fills the list before the connect below; an empty list's index -1 becomes 0, so Mercator
    // shows first.
    languageChange();
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means no current item, and it would read before kViews.
        if (index >= 0)
            emit viewChanged(kViews[index]);
    });
}

void ChartViewSwitch::addBeside(QWidget* control) {
    row_->addWidget(control);
}

chart::ChartView ChartViewSwitch::view() const {
    // An empty list reads as Mercator rather than indexing kViews at -1.
    return kViews[std::max(0, list_->currentIndex())];
}

void ChartViewSwitch::setView(chart::ChartView view) {
    for (int i = 0; i < int(std::size(kViews)); ++i) {
        // QComboBox signals only when the index changes, so picking the shown view emits nothing.
        if (kViews[i] == view)
            list_->setCurrentIndex(i);
    }
}

void ChartViewSwitch::languageChange() {
    caption_->setText(tr("Chart &view:"));
    const int index = std::max(0, list_->currentIndex());
    // Blocked so that clearing and refilling emit no viewChanged: Arctic at 1 becomes -1, then 1
    // again, silently.
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems({tr("World"), tr("Arctic"), tr("Antarctic")});
    list_->setItemData(0, tr("The world on Mercator's projection, 70° S to 70° N"), Qt::ToolTipRole);
    list_->setItemData(1, tr("The Arctic from above the North Pole, to 50° N"), Qt::ToolTipRole);
    list_->setItemData(2, tr("The Antarctic from above the South Pole, to 50° S"), Qt::ToolTipRole);
    list_->setCurrentIndex(index);
    list_->setAccessibleName(tr("Chart view"));
    list_->setAccessibleDescription(
        tr("the world on Mercator's projection, or the Arctic or the Antarctic seen from above its pole"));
}

QString ChartViewSwitch::chartName(chart::ChartView view) {
    switch (view) {
        case chart::ChartView::Arctic:
            return tr("Arctic declination chart, north of 50° N");
        case chart::ChartView::Antarctic:
            return tr("Antarctic declination chart, south of 50° S");
        case chart::ChartView::Mercator:
            // Falls through to the world name below.
            break;
    }
    return tr("World declination chart");
}

chart::ChartView ChartViewSwitch::viewShowing(chart::ChartView shown, double latitude_deg) {
    const bool arctic = latitude_deg >= chart::kPolarEdgeLatitude_deg;
    const bool antarctic = latitude_deg <= -chart::kPolarEdgeLatitude_deg;
    switch (shown) {
        case chart::ChartView::Mercator:
            return shown;
        case chart::ChartView::Arctic:
            // Beyond the northern edge stays Arctic, beyond the southern goes to Antarctic, and
            // between both edges goes to the world.
            return arctic ? shown : antarctic ? chart::ChartView::Antarctic : chart::ChartView::Mercator;
        case chart::ChartView::Antarctic:
            return antarctic ? shown : arctic ? chart::ChartView::Arctic : chart::ChartView::Mercator;
    }
    // Reached only by a value outside the named views.
    return shown;
}

QString ChartViewSwitch::chartDescription(chart::ChartView) {
    // The view is unused: every view gets the same text.
    return tr("Lines of equal magnetic declination; click a place to compute its declination.");
}

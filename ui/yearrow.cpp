#include "ui/yearrow.h"

#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QSignalBlocker>

#include "ui/datepanel.h"

namespace ui {

float YearRow::selectedYear() const {
    return static_cast<float>(years_.yearAt(box_->currentIndex()));
}

model::CivilDate YearRow::shownDay() const {
    if (datePanel_) {
        const QDate day = datePanel_->date();
        return {day.year(), day.month(), day.day()};
    }
    return {static_cast<int>(selectedYear()), 1, 1};
}

void YearRow::rebuild(int keptYear) {
    const int index = years_.indexToSelect(QDate::currentDate().year(), keptYear);
    // Rebuilding the list moves the current index (to -1, 0, then the selection); none of
    // these is a pick by the user, so none may start a computation.
    const QSignalBlocker quiet(box_);
    box_->clear();
    // Each year still goes through the translation hook, as every visible text does; the
    // year a computation takes comes from the item's index, never from its text.
    for (int i = 0; i < ModelYears::kCount; ++i)
        box_->addItem(QCoreApplication::translate("DeclinaisonForm", QByteArray::number(years_.yearAt(i)).constData()));
    box_->setCurrentIndex(index);
}

bool YearRow::follow(const model::SourceAnswer& answer) {
    if (datePanel_) {
        // The year box shows the year of the date, which alone counts.
        const QSignalBlocker quiet(box_);
        const QString yearText = QString::number(datePanel_->date().year());
        if (box_->count() != 1 || box_->itemText(0) != yearText) {
            box_->clear();
            box_->addItem(yearText);
        }
        return false;
    }
    const QString name = QString::fromLatin1(answer.model->name());
    const float epoch = answer.model->epoch();
    const bool changed = name != modelName_ || epoch != modelEpoch_;
    modelName_ = name;
    modelEpoch_ = epoch;
    const std::optional<ModelYears> years = ModelYears::forEpoch(epoch);
    if (years && *years != years_) {
        const int chosenYear = years_.yearAt(box_->currentIndex());
        years_ = *years;
        rebuild(chosenYear);
    }
    return changed;
}

}  // namespace ui

#include "ui/datepanel.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPalette>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/theme.h"

namespace ui {

namespace {

// The designed width of the field; wider where the font needs it.
constexpr int kFieldWidth = 130;
constexpr int kCaptionToField_px = 2;
// Between the field and the refusal beside it.
constexpr int kFieldToRefusal_px = 6;

}  // namespace

DatePanel::DatePanel(QWidget* dialog, QDate first, QDate last, QDate initial) : QWidget(dialog) {
    setObjectName(QStringLiteral("DatePanel"));

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("DateLabel"));

    dateEdit_ = new DateField(this);
    dateEdit_->setObjectName(QStringLiteral("DateEdit"));
    dateEdit_->setMinimumWidth(kFieldWidth);
    dateEdit_->setDisplayFormat(QString::fromLatin1(kDisplayFormat));
    dateEdit_->setCalendarPopup(true);
    dateEdit_->setDateRange(first, last);
    dateEdit_->setDate(qBound(first, initial, last));
    // Typing a day digit by digit passes through days that are not wanted (1 of 1962 is year
    // 1); the computation follows each finished edit, which is what a user sees as they type.
    dateEdit_->setKeyboardTracking(true);
    caption_->setBuddy(dateEdit_);
    connect(dateEdit_, &DateField::refused, this, &DatePanel::refuse);
    // A day shown is no longer refused.
    connect(dateEdit_, &QDateEdit::dateChanged, this, [this] {
        if (refused_) {
            refused_.reset();
            languageChange();
        }
    });

    // Beside the field, the day's refusal where no model answers it or a day typed or stepped
    // to is refused (shown only then).
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("DateRefusalLabel"));
    refusal_->setWordWrap(true);
    refusal_->setTextFormat(Qt::PlainText);
    refusal_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    refusal_->setVisible(false);
    QPalette refusalPalette = refusal_->palette();
    refusalPalette.setColor(QPalette::WindowText, problemTextColor());
    refusal_->setPalette(refusalPalette);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kCaptionToField_px);
    rows->addWidget(caption_);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(kFieldToRefusal_px);
    fieldRow->addWidget(dateEdit_, 0, Qt::AlignLeft);
    fieldRow->addWidget(refusal_, 1);
    rows->addLayout(fieldRow);

    // Like the form's other fields: black text on the light colours of the design; under a
    // dark desktop palette the desktop's own colours (the caption would take the dialog's red
    // otherwise).
    QPalette captionPalette = caption_->palette();
    if (desktopIsDark()) {
        captionPalette.setColor(QPalette::WindowText, QApplication::palette(caption_).color(QPalette::WindowText));
    } else {
        QPalette palette = dateEdit_->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Button, QColor(0xef, 0xef, 0xef));
        palette.setColor(QPalette::ButtonText, Qt::black);
        dateEdit_->setPalette(palette);
        captionPalette.setColor(QPalette::WindowText, Qt::black);
    }
    caption_->setPalette(captionPalette);

    languageChange();
}

QDate DatePanel::date() const {
    return dateEdit_->date();
}

void DatePanel::showNoModel(bool noModel) {
    if (noModel == noModel_)
        return;
    noModel_ = noModel;
    languageChange();
}

void DatePanel::refuse(const QString& typed, DateField::Refusal refusal) {
    refused_ = RefusedDay{typed, refusal};
    languageChange();
}

QString DatePanel::refusalText() const {
    if (refused_) {
        const QString first = dateEdit_->minimumDate().toString(Qt::ISODate);
        const QString last = dateEdit_->maximumDate().toString(Qt::ISODate);
        const QString& typed = refused_->typed;
        switch (refused_->refusal) {
            case DateField::Refusal::AfterLastDay:
                return typed.isEmpty() ? tr("%1 is the last day with a model").arg(last)
                                       : tr("%1: no model after %2", "a day typed, the last day").arg(typed, last);
            case DateField::Refusal::BeforeFirstDay:
                return typed.isEmpty() ? tr("%1 is the first day with a model").arg(first)
                                       : tr("%1: no model before %2", "a day typed, the first day").arg(typed, first);
            case DateField::Refusal::NoSuchDay:
                return tr("%1: no such day", "a day typed").arg(typed);
        }
    }
    return noModel_ ? tr("No model for this day") : QString();
}

void DatePanel::languageChange() {
    caption_->setText(tr("&Date"));
    dateEdit_->setAccessibleName(tr("Date"));
    const QString range =
        tr("year-month-day, %1 to %2; type the digits, or step a part with Up and Down")
            .arg(dateEdit_->minimumDate().toString(Qt::ISODate), dateEdit_->maximumDate().toString(Qt::ISODate));
    const QString refusal = refusalText();
    refusal_->setText(refusal);
    refusal_->setVisible(!refusal.isEmpty());
    refusal_->setAccessibleName(tr("Date refused"));
    dateEdit_->setAccessibleDescription(refusal.isEmpty() ? range : refusal + QStringLiteral("; ") + range);
}

}  // namespace ui

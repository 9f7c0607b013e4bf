#include "ui/datepanel.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QVBoxLayout>

#include "ui/theme.h"

namespace ui {

namespace {

// The designed width of the field; wider where the font needs it.
constexpr int kFieldWidth = 130;
constexpr int kCaptionToField_px = 2;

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
    // A day shown, or an entry taken or corrected, is no longer refused.
    const auto withdraw = [this] {
        if (refused_) {
            refused_.reset();
            languageChange();
        }
    };
    connect(dateEdit_, &QDateEdit::dateChanged, this, withdraw);
    connect(dateEdit_, &DateField::taken, this, withdraw);
    connect(dateEdit_, &DateField::refusalWithdrawn, this, withdraw);

    // Under the field, the day's refusal where no model answers it or a day typed or stepped
    // to is refused.
    refusal_ = reservedLine(this);
    refusal_->setObjectName(QStringLiteral("DateRefusalLabel"));

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kCaptionToField_px);
    rows->addWidget(caption_);
    rows->addWidget(dateEdit_, 0, Qt::AlignLeft);
    rows->addWidget(refusal_);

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

QString DatePanel::refusalText(const QString& typed, DateField::Refusal refusal, QDate first, QDate last,
                               const QLocale& locale) {
    const QString firstDay = first.toString(Qt::ISODate);
    const QString lastDay = last.toString(Qt::ISODate);
    switch (refusal) {
        case DateField::Refusal::AfterLastDay:
            return typed.isEmpty() ? tr("%1 is the last day with a model").arg(lastDay)
                                   : tr("%1: no model after %2", "a day typed, the last day").arg(typed, lastDay);
        case DateField::Refusal::BeforeFirstDay:
            return typed.isEmpty() ? tr("%1 is the first day with a model").arg(firstDay)
                                   : tr("%1: no model before %2", "a day typed, the first day").arg(typed, firstDay);
        case DateField::Refusal::NoSuchDay:
            return tr("%1: no such day", "a day typed").arg(typed);
        case DateField::Refusal::NotADate:
            return tr("%1: not a date; type 2024-12-31, 20241231 or %2", "a text typed, the locale's short date")
                .arg(typed, QDate(2024, 12, 31).toString(DateField::localeShortFormat(locale)));
    }
    return QString();
}

QLabel* DatePanel::reservedLine(QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(false);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // One line kept whatever is said; a long refusal does not widen the column.
    line->setMinimumHeight(line->fontMetrics().height());
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, problemTextColor());
    line->setPalette(palette);
    return line;
}

void DatePanel::say(QLabel* line, const QString& text) {
    line->setText(text);
    line->setToolTip(text);
}

QString DatePanel::shownRefusal() const {
    if (refused_)
        return refusalText(refused_->typed, refused_->refusal, dateEdit_->minimumDate(), dateEdit_->maximumDate(),
                           dateEdit_->locale());
    return noModel_ ? tr("No model for this day") : QString();
}

void DatePanel::languageChange() {
    caption_->setText(tr("&Date"));
    dateEdit_->setAccessibleName(tr("Date"));
    const QString range =
        tr("year-month-day, %1 to %2; type a date, or step a part with Up and Down")
            .arg(dateEdit_->minimumDate().toString(Qt::ISODate), dateEdit_->maximumDate().toString(Qt::ISODate));
    const QString refusal = shownRefusal();
    say(refusal_, refusal);
    refusal_->setAccessibleName(tr("Date refused"));
    dateEdit_->setAccessibleDescription(refusal.isEmpty() ? range : refusal + QStringLiteral("; ") + range);
}

}  // namespace ui

// The date row of the dialog's side column, shown when the dialog is started in a model
// library: a caption and a date field with a calendar, today by default, any day from the
// library's first to its last. The date drives the computation; the year box then only shows
// the date's year. A day the field refuses is said on a line of its own under the field, kept
// for it whether or not something is said, so that the column does not move.
#ifndef DECLIMAP_UI_DATEPANEL_H
#define DECLIMAP_UI_DATEPANEL_H

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QWidget>

#include <optional>

#include "ui/datefield.h"

class QDateEdit;
class QLabel;

namespace ui {

class DatePanel : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(DatePanel)

public:
    // The field shows days as the command line and the details write them.
    static constexpr const char* kDisplayFormat = "yyyy-MM-dd";

    // A row of the dialog's side column, offering first to last; initial is clamped to them.
    DatePanel(QWidget* dialog, QDate first, QDate last, QDate initial);

    QDateEdit* dateEdit() const { return dateEdit_; }
    QLabel* caption() const { return caption_; }
    // Under the field: empty, or that no model answers the day shown, or why a day typed or
    // stepped to was refused (the field keeps the day it showed).
    QLabel* refusalLabel() const { return refusal_; }
    QDate date() const;

    // Says beside the field, and in its accessible description, that no model of the library
    // answers the day shown (a gap between its models), or with false that one does.
    void showNoModel(bool noModel);

    // Sets the caption and the field's accessible texts.
    void languageChange();

    // Why a day typed (typed empty for a step) was refused by a field of first to last; a text
    // that is no date is shown the forms the field takes, locale's short date among them.
    static QString refusalText(const QString& typed, DateField::Refusal refusal, QDate first, QDate last,
                               const QLocale& locale);
    // A reserved line under a date field: as tall as one line of text whether or not it says
    // something, never wider than its place (a long text elides, whole in its tooltip).
    static QLabel* reservedLine(QWidget* parent);
    // Says text on a reserved line (empty for nothing).
    static void say(QLabel* line, const QString& text);

private:
    // What the field refused last, until it shows another day.
    struct RefusedDay {
        QString typed;  // as typed ("2030-06-15"), empty for a step
        DateField::Refusal refusal;
    };

    void refuse(const QString& typed, DateField::Refusal refusal);
    QString shownRefusal() const;

    QLabel* caption_;
    DateField* dateEdit_;
    QLabel* refusal_;
    bool noModel_ = false;
    std::optional<RefusedDay> refused_;
};

}  // namespace ui

#endif

// The date row of the dialog's side column, shown when the dialog is started in a model
// library: a caption and a date field with a calendar, today by default, any day from the
// library's first to its last. The date drives the computation; the year box then only shows
// the date's year. A day the field refuses is said beside it, in place of a box.
#ifndef DECLIMAP_UI_DATEPANEL_H
#define DECLIMAP_UI_DATEPANEL_H

#include <QCoreApplication>
#include <QDate>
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
    // Beside the field: empty, or that no model answers the day shown, or why a day typed or
    // stepped to was refused (the field keeps the day it showed).
    QLabel* refusalLabel() const { return refusal_; }
    QDate date() const;

    // Says beside the field, and in its accessible description, that no model of the library
    // answers the day shown (a gap between its models), or with false that one does.
    void showNoModel(bool noModel);

    // Sets the caption and the field's accessible texts.
    void languageChange();

private:
    // What the field refused last, until it shows another day.
    struct RefusedDay {
        QString typed;  // as typed ("2030-06-15"), empty for a step
        DateField::Refusal refusal;
    };

    void refuse(const QString& typed, DateField::Refusal refusal);
    QString refusalText() const;

    QLabel* caption_;
    DateField* dateEdit_;
    QLabel* refusal_;
    bool noModel_ = false;
    std::optional<RefusedDay> refused_;
};

}  // namespace ui

#endif

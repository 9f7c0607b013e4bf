#include "ui/designlayout.h"

#include <QComboBox>
#include <QFont>
#include <QPalette>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/compasswarning.h"
#include "ui/declinaisonform.h"
#include "ui/fittedfont.h"
#include "ui/sidecolumn.h"
#include "ui/theme.h"

namespace ui {

namespace {

// The side column starts right of the chart (from x 590); a margin of 5 right of it and 4
// under everything.
constexpr int kDesignedPartWidth = 585;
constexpr int kColumnGap = 5;
constexpr int kRightMargin = 5;
constexpr int kBottomMargin = 4;
// Between the details and the plot, logical pixels.
constexpr int kPlotGap_px = 4;
// Room kept for the window manager's title bar and frame when the window opens within the
// screen's work area, logical pixels.
constexpr int kWindowFrame_px = 40;

}  // namespace

void giveDesignedLook(DeclinaisonForm* form) {
    // The result field is filled with the colour of its BrightText role; a Qt 6 widget
    // paints its background only when asked to.
    QLabel* result = form->DeclinaisonLabel;
    result->setBackgroundRole(QPalette::BrightText);
    result->setAutoFillBackground(true);
    setBackgroundColor(result, resultBackgroundColor());
    QFont resultFont(result->font());
    resultFont.setBold(true);
    result->setFont(resultFont);
    result->setAlignment(Qt::AlignCenter);
    result->setWordWrap(true);
    form->DetailsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->DetailsLabel->setWordWrap(true);
    form->DetailsLabel->setTextFormat(Qt::PlainText);
    for (QWidget* designed : std::initializer_list<QWidget*>{
             form->LatitudeLineEdit, form->AltitudeLineEdit, form->YearComboBox, form->LongitudeLineEdit,
             form->textLabel1, form->textLabel2, form->textLabel3, form->textLabel5, form->textLabel4,
             form->MondePixMapLabel, result, form->DetailsLabel})
        setDesignTextColor(designed);

    // The result and its details can be selected and copied. Keyboard selection would put the
    // labels in the tab order; a click gives them the keyboard instead.
    for (QLabel* copyable : {result, form->DetailsLabel}) {
        copyable->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        copyable->setFocusPolicy(Qt::ClickFocus);
    }

    // Each caption labels its field for assistive technologies: on Linux, Qt names a
    // non-editable combo box by its current text and leaves "Year" to this relation.
    form->textLabel1->setBuddy(form->LatitudeLineEdit);
    form->textLabel2->setBuddy(form->LongitudeLineEdit);
    form->textLabel3->setBuddy(form->YearComboBox);
    form->textLabel4->setBuddy(form->AltitudeLineEdit);
    form->textLabel5->setBuddy(result);

    // The black texts above were chosen against a light dialog, whose light backgrounds they
    // keep (under a dark palette: the desktop's texts and backgrounds). The non-editable year
    // list draws its text with the Text or ButtonText role, depending on the style: both are
    // given the colour of its foreground.
    setLightBackground(form, {QPalette::Window});
    for (QWidget* light :
         std::initializer_list<QWidget*>{form->LatitudeLineEdit, form->LongitudeLineEdit, form->AltitudeLineEdit,
                                         form->YearComboBox, form->textLabel1, form->textLabel2, form->textLabel3,
                                         form->textLabel5, form->textLabel4, form->DetailsLabel})
        setLightBackground(light, {QPalette::Window, QPalette::Base, QPalette::Button});
    QPalette palette = form->YearComboBox->palette();
    palette.setColor(QPalette::Text, designTextColor(form->YearComboBox, QPalette::Text));
    palette.setColor(QPalette::ButtonText, designTextColor(form->YearComboBox, QPalette::ButtonText));
    form->YearComboBox->setPalette(palette);
}

void layOutAroundDesign(DeclinaisonForm* form, CompassWarning* warning, QWidget* plot, SideColumn* column) {
    // Only what was added around the designed children is laid out: they stand at their
    // designed places, and the layout keeps the room they take (a spacer) free.
    auto* window = new QGridLayout(form);
    window->setContentsMargins(0, 0, kRightMargin, kBottomMargin);
    window->setHorizontalSpacing(kColumnGap);
    window->setVerticalSpacing(0);
    window->addItem(new QSpacerItem(kDesignedPartWidth, kDesignedDetails.top(), QSizePolicy::Fixed, QSizePolicy::Fixed),
                    0, 0);

    // The details wrap within their designed width, in lines kept for them whatever they say;
    // the compass warning, while there is one, stands above them in lines of its own. Their
    // texts coming and going never move the plot or the window.
    QLabel* details = form->DetailsLabel;
    details->setFixedWidth(kDesignedDetails.width());
    details->setFixedHeight(std::max(kDesignedDetails.height(), kDetailsLines * details->fontMetrics().lineSpacing()));
    // A wrapped label's line is a pixel taller than the font's line spacing.
    const int warningHeight = kWarningLines * (warning->words()->fontMetrics().lineSpacing() + 1);
    warning->words()->setMaximumHeight(warningHeight);
    const int kept = details->height() + warningHeight;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(warning);
    texts->addWidget(details);
    texts->addStretch(1);
    auto* detailsRow = new QHBoxLayout;
    detailsRow->setContentsMargins(kDesignedDetails.left(), 0, 0, 0);
    detailsRow->setSpacing(0);
    // A strut as tall as the lines kept.
    detailsRow->addItem(new QSpacerItem(0, kept, QSizePolicy::Fixed, QSizePolicy::Fixed));
    detailsRow->addLayout(texts);
    detailsRow->addStretch(1);
    window->addLayout(detailsRow, 1, 0);

    // The plot under them takes what the window gains, in both directions.
    plot->setMinimumWidth(kPlotMinimumWidth_px);
    plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* plotRow = new QHBoxLayout;
    plotRow->setContentsMargins(kDesignedDetails.left(), kPlotGap_px, 0, 0);
    plotRow->addWidget(plot);
    window->addLayout(plotRow, 2, 0);
    window->setRowStretch(2, 1);

    window->addWidget(column, 0, 1, 3, 1);
    // Of what the window gains in width, the plot takes two parts, the column one.
    window->setColumnStretch(0, 2);
    window->setColumnStretch(1, 1);
    // The window's least size is that of its parts' least: the designed part, the lines kept
    // for the details, the plot's least and the column's (which scrolls below its rows' height).
    window->setSizeConstraint(QLayout::SetDefaultConstraint);
}

void openAtNaturalSize(DeclinaisonForm* form) {
    form->layout()->activate();
    QSize size = form->sizeHint();
    if (const QScreen* screen = form->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(0, kWindowFrame_px));
    form->resize(size.expandedTo(form->minimumSize()));
}

// The year list is 55 pixels wide; left of its arrow that leaves less room than four digits
// take in a desktop's usual font (about 30 of 28 pixels in DejaVu Sans at 10 points), and the
// last digit was cut. The captions are 17 to 20 pixels high, the fields 20: at 12 points and
// above a line of text is taller. Each keeps its designed rectangle and takes a font in which
// its texts fit (ui/fittedfont.h): the captions and Quit their own text, the year list every
// year, the fields and the result the widest texts the dialog writes into them itself.
void fitDesignedTexts(DeclinaisonForm* form) {
    for (QLabel* caption : {form->textLabel1, form->textLabel2, form->textLabel3, form->textLabel5, form->textLabel4})
        shrinkFontToFit(caption, {QTextDocumentFragment::fromHtml(caption->text()).toPlainText().trimmed()});
    for (QLineEdit* field : {form->LatitudeLineEdit, form->LongitudeLineEdit, form->AltitudeLineEdit})
        shrinkFontToFit(field, {QStringLiteral("-180.00"), QStringLiteral("-69.98"), QStringLiteral("1000000")});
    shrinkFontToFit(form->DeclinaisonLabel, {QStringLiteral("-179.99")});
    QStringList years;
    for (int i = 0; i < form->YearComboBox->count(); ++i)
        years << form->YearComboBox->itemText(i);
    shrinkFontToFit(form->YearComboBox, years);
    shrinkFontToFit(form->QuitPushButton, {form->QuitPushButton->text().remove(QLatin1Char('&'))});
}

}  // namespace ui

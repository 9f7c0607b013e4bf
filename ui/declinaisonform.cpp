#include "declinaisonform.h"

#include <QComboBox>
#include <QDate>
#include <QDoubleValidator>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QtMath>

#include <cmath>

#include "geomag.h"
#include "imagesourcefactory.h"

Coord coord;

namespace {

const QString kMessageTitle = QStringLiteral("CalculDeclination");
const QString kLatitudeMessage =
    QStringLiteral("Latitude beetween -90  & +90 degree\nplease, once again latitude");
const QString kLongitudeMessage =
    QStringLiteral("Longitude beetween -180  & +180 degree\nplease, once again longitude");
const QString kAltitudeMessage = QStringLiteral("Altitude < 1000000 meters");
const QString kExpiryWarning = QStringLiteral(
    "\n\n WARNING - TIME EXTENDS BEYOND MODEL 5-YEAR LIFE SPAN \n CONTACT NIMA FOR PRODUCT UPDATES:"
    "\n         National Imagery and Mapping Agency"
    "\n         ATTN: Public Affairs"
    "\n         4600 Sangamore Road"
    "\n         Bethesda, MD 20816-5003"
    "\n         Phone: (301) 227-2057"
    "\n         E-mail: pubaffairs@nima.mil");

// The coefficients cover the five years from 2000 on; the year box offers them in order.
constexpr int kFirstModelYear = 2000;
constexpr int kLastModelYear = 2005;
constexpr int kDefaultYearIndex = 4;  // 2004

// The chart fills this rectangle at the dialog's origin, so a dialog position is a chart position.
constexpr int kChartWidth = 581;
constexpr int kChartHeight = 320;

const QColor kResultColor(QStringLiteral("#aa0000"));

// Qt 6 widgets have no colour setters: a widget's text is drawn in its palette's foreground
// role (Text for a line edit, WindowText for a label), its fill in its background role.
void setForegroundColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), color);
    widget->setPalette(palette);
}

void setBackgroundColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), color);
    widget->setPalette(palette);
}

// Qt 6's QDoubleValidator follows the default locale, which under French, say, refuses
// "47.5" and lets "47,5" through, which QString::toDouble then reads as 0. The fields take
// the point the program itself writes ("70.19") in every locale, and no group separators,
// which toDouble would not read either.
QLocale numberLocale() {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

void installNumberValidator(QLineEdit* field) {
    auto* validator = new QDoubleValidator(field);
    validator->setLocale(numberLocale());
    field->setValidator(validator);
}

// The field's text as a number; an empty text, a lone sign or anything unreadable counts as 0.
float fieldValue(const QLineEdit* field) { return static_cast<float>(field->text().toDouble()); }

template <typename Widget>
Widget* makeChild(QWidget* parent, const char* name, const QRect& geometry) {
    auto* child = new Widget(parent);
    child->setObjectName(QString::fromLatin1(name));
    child->setGeometry(geometry);
    return child;
}

}  // namespace

DeclinaisonForm::DeclinaisonForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("DeclinaisonForm"));
    setModal(modal);
    setMinimumSize(585, 440);
    setForegroundColor(this, QColor(170, 0, 0));
    setFont(font());

    LatitudeLineEdit = makeChild<QLineEdit>(this, "LatitudeLineEdit", QRect(2, 353, 142, 20));
    setForegroundColor(LatitudeLineEdit, Qt::black);

    AltitudeLineEdit = makeChild<QLineEdit>(this, "AltitudeLineEdit", QRect(360, 353, 105, 20));
    setForegroundColor(AltitudeLineEdit, Qt::black);

    QuitPushButton = makeChild<QPushButton>(this, "QuitPushButton", QRect(471, 401, 82, 25));

    YearComboBox = makeChild<QComboBox>(this, "YearComboBox", QRect(299, 353, 55, 20));
    YearComboBox->setEditable(false);
    setForegroundColor(YearComboBox, Qt::black);

    LongitudeLineEdit = makeChild<QLineEdit>(this, "LongitudeLineEdit", QRect(150, 353, 143, 20));
    setForegroundColor(LongitudeLineEdit, Qt::black);

    textLabel1 = makeChild<QLabel>(this, "textLabel1", QRect(3, 329, 140, 17));
    setForegroundColor(textLabel1, Qt::black);
    textLabel2 = makeChild<QLabel>(this, "textLabel2", QRect(161, 329, 120, 20));
    setForegroundColor(textLabel2, Qt::black);
    textLabel3 = makeChild<QLabel>(this, "textLabel3", QRect(298, 329, 50, 20));
    setForegroundColor(textLabel3, Qt::black);
    textLabel5 = makeChild<QLabel>(this, "textLabel5", QRect(469, 329, 112, 17));
    setForegroundColor(textLabel5, Qt::black);
    textLabel4 = makeChild<QLabel>(this, "textLabel4", QRect(364, 329, 100, 20));
    setForegroundColor(textLabel4, Qt::black);

    MondePixMapLabel = makeChild<QLabel>(this, "MondePixMapLabel", QRect(0, 0, kChartWidth, kChartHeight));
    MondePixMapLabel->setMinimumSize(kChartWidth, kChartHeight);
    MondePixMapLabel->setMaximumSize(kChartWidth, kChartHeight);
    setForegroundColor(MondePixMapLabel, Qt::black);
    MondePixMapLabel->setCursor(Qt::CrossCursor);
    MondePixMapLabel->setPixmap(pixmapFromImageSource(QStringLiteral("cartedumonde.jpg")));
    MondePixMapLabel->setScaledContents(true);

    DeclinaisonLabel = makeChild<QLabel>(this, "DeclinaisonLabel", QRect(471, 353, 110, 20));
    // The result field is filled with the colour of its BrightText role; a Qt 6 widget
    // paints its background only when asked to.
    DeclinaisonLabel->setBackgroundRole(QPalette::BrightText);
    DeclinaisonLabel->setAutoFillBackground(true);
    setForegroundColor(DeclinaisonLabel, Qt::black);
    setBackgroundColor(DeclinaisonLabel, QColor(255, 255, 239));
    QFont resultFont(DeclinaisonLabel->font());
    resultFont.setBold(true);
    DeclinaisonLabel->setFont(resultFont);
    DeclinaisonLabel->setAlignment(Qt::AlignCenter);
    DeclinaisonLabel->setWordWrap(true);

    languageChange();
    resize(QSize(585, 448).expandedTo(minimumSizeHint()));
    // Qt 6 polishes a widget when it is first shown, so nothing needs to be undone here.

    connect(QuitPushButton, &QPushButton::pressed, this, &QWidget::close);
    connect(LatitudeLineEdit, &QLineEdit::textChanged, this, &DeclinaisonForm::CalculDeclinaison);
    connect(LongitudeLineEdit, &QLineEdit::textChanged, this, &DeclinaisonForm::CalculDeclinaison);
    // A read-only QComboBox tells of a pick only through its index; this makes a new year
    // take effect at once rather than at the next edit of a field.
    connect(YearComboBox, &QComboBox::currentIndexChanged, this, &DeclinaisonForm::CalculDeclinaison);
    connect(AltitudeLineEdit, &QLineEdit::textChanged, this, &DeclinaisonForm::CalculDeclinaison);
    connect(QuitPushButton, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(LatitudeLineEdit, LongitudeLineEdit);
    setTabOrder(LongitudeLineEdit, YearComboBox);
    setTabOrder(YearComboBox, AltitudeLineEdit);
    setTabOrder(AltitudeLineEdit, QuitPushButton);

    init();
}

DeclinaisonForm::~DeclinaisonForm() = default;

void DeclinaisonForm::languageChange() {
    setWindowTitle(tr("Calcul Declination"));
    QuitPushButton->setText(tr("&Quit"));
    QuitPushButton->setShortcut(QKeySequence(tr("Alt+Q")));
    {
        // Rebuilding the list moves the current index (to -1, 0, then 4); none of these is a
        // pick by the user, so none may start a computation.
        const QSignalBlocker quiet(YearComboBox);
        YearComboBox->clear();
        YearComboBox->addItem(tr("2000"));
        YearComboBox->addItem(tr("2001"));
        YearComboBox->addItem(tr("2002"));
        YearComboBox->addItem(tr("2003"));
        YearComboBox->addItem(tr("2004"));
        YearComboBox->addItem(tr("2005"));
        YearComboBox->setCurrentIndex(kDefaultYearIndex);
    }
    textLabel1->setText(tr("<p align=\"center\">Latitude</p>"));
    textLabel2->setText(tr("<p align=\"center\">Longitude</p>"));
    textLabel3->setText(tr("<p align=\"center\">                       Year</p>"));
    textLabel5->setText(tr("<p align=\"center\">Variation</p>"));
    textLabel4->setText(tr("<p align=\"center\">Altitude</p>"));
    DeclinaisonLabel->setText(tr("<font color=\"#aa0000\"></font>"));
}

// Each default text already computes through the text-changed connections.
void DeclinaisonForm::init() {
    installNumberValidator(LatitudeLineEdit);
    LatitudeLineEdit->setText(QStringLiteral("47.92"));
    installNumberValidator(LongitudeLineEdit);
    LongitudeLineEdit->setText(QStringLiteral("-5.53"));
    installNumberValidator(AltitudeLineEdit);
    AltitudeLineEdit->setText(QStringLiteral("0"));
    ValidPeriod();
    CalculDeclinaison();
    setForegroundColor(DeclinaisonLabel, kResultColor);
    LatitudeLineEdit->setFocus();
    LatitudeLineEdit->selectAll();
}

// undo() and clear() change a field's text and so run this slot again, nested, before the
// steps that follow them; each nested run shows its own result and may refuse on its own.
void DeclinaisonForm::CalculDeclinaison() {
    float latitude = fieldValue(LatitudeLineEdit);
    if (coord.ControlLatitude(latitude)) {
        LatitudeLineEdit->undo();
        LongitudeLineEdit->deselect();
        LongitudeLineEdit->clearFocus();
        QMessageBox::information(this, kMessageTitle, kLatitudeMessage);
        LatitudeLineEdit->clear();
        LatitudeLineEdit->setFocus();
        // Go on with what the field holds now, so that the result shown and the place kept
        // are those of the fields, not of the value just refused.
        latitude = fieldValue(LatitudeLineEdit);
    }
    latitude = coord.AssignLatitude(latitude);

    float longitude = fieldValue(LongitudeLineEdit);
    if (coord.ControlLongitude(longitude)) {
        LongitudeLineEdit->undo();
        YearComboBox->clearFocus();
        AltitudeLineEdit->deselect();
        QMessageBox::information(this, kMessageTitle, kLongitudeMessage);
        LongitudeLineEdit->clear();
        LongitudeLineEdit->setFocus();
        longitude = fieldValue(LongitudeLineEdit);
    }
    longitude = coord.AssignLongitude(longitude);

    const float year = static_cast<float>(kFirstModelYear + YearComboBox->currentIndex());

    float altitude = fieldValue(AltitudeLineEdit);
    if (coord.ControlAltitude(altitude)) {
        refuseAltitude();
        altitude = fieldValue(AltitudeLineEdit);
    }
    altitude = coord.AssignAltitude(altitude);

    const float declination = calcul_decliner(latitude, longitude, year, altitude);
    // An infinite altitude, for one, yields no number: leave the field empty rather than
    // show "nan" or "inf".
    DeclinaisonLabel->setText(std::isfinite(declination)
                                  ? QString::number(static_cast<double>(declination), 'f', 2)
                                  : QString());
}

void DeclinaisonForm::refuseAltitude() {
    AltitudeLineEdit->undo();
    QMessageBox::information(this, kMessageTitle, kAltitudeMessage);
    AltitudeLineEdit->clear();
    AltitudeLineEdit->setFocus();
}

void DeclinaisonForm::ValidPeriod() {
    if (QDate::currentDate().year() > kLastModelYear)
        QMessageBox::information(this, kMessageTitle, kExpiryWarning);
}

void DeclinaisonForm::keyPressEvent(QKeyEvent* /*e*/) {}

void DeclinaisonForm::mousePressEvent(QMouseEvent* e) {
    // Whole pixels from the chart's top-left corner, whatever the button or modifiers.
    const int x = qFloor(e->position().x());
    const int y = qFloor(e->position().y());

    float altitude = fieldValue(AltitudeLineEdit);
    if (coord.ControlAltitude(altitude)) {
        refuseAltitude();
        altitude = fieldValue(AltitudeLineEdit);
    }
    coord.AssignAltitude(altitude);

    if (x < 0 || x >= kChartWidth || y < 0 || y >= kChartHeight)
        return;

    const float latitude = coord.CalculLatitude(static_cast<float>(y), kChartHeight);
    const float longitude = coord.CalculLongitude(static_cast<float>(x), kChartWidth);
    LatitudeLineEdit->setText(QString::number(static_cast<double>(latitude), 'f', 2));
    LongitudeLineEdit->setText(QString::number(static_cast<double>(longitude), 'f', 2));
    // The fields are read again, so the result is that of the two-decimal texts shown.
    CalculDeclinaison();
    setForegroundColor(DeclinaisonLabel, kResultColor);
    LatitudeLineEdit->setFocus();
    LatitudeLineEdit->selectAll();
}

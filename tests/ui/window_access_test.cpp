// The window for a screen reader and from the keyboard: every label that shows a result is
// read by its text, the result by what it is with its number, each list by its caption, the
// compass warning by its words (that a new text is announced is heard on the accessibility
// bus, in accessibility.py); F1 and Ctrl+Q; every input field bounded, light and dark; the
// Tab cycle down one column and then the next, a
// focus frame on Quit that differs from its unfocused frame, the Alt shortcuts of the date and
// the bearing; the year box in a library drawn disabled; the search field emptied when the
// fields change other than through it. Offscreen, with a coefficient file and in the library.
#include <QtTest>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

#include "tests/ui/darkwindow.h"
#include "tests/ui/eventbound.h"
#include "tests/ui/messageboxcloser.h"
#include "ui/compasswarning.h"
#include "ui/datepanel.h"
#include "ui/declinaisonform.h"
#include "ui/gridchooser.h"
#include "ui/northspanel.h"
#include "ui/placesearch.h"
#include "ui/theme.h"

namespace {

const QString kShipped = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/WMM.COF");
const QString kLibrary = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models");

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

}  // namespace

class TestWindowAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resultsReadByTheirText();
    void compassWarningStandsOut_data();
    void compassWarningStandsOut();
    void tabCycle_data();
    void tabCycle();
    void focusOnQuitIsSeen();
    void shortcutsReachTheirControls_data();
    void shortcutsReachTheirControls();
    void yearBoxInALibraryLooksDisabled();
    void searchFieldFollowsTheFields();
    void listsNamedByTheirCaptions_data();
    void listsNamedByTheirCaptions();
    void helpAndQuitKeys();
    void fieldsBounded_data();
    void fieldsBounded();

private:
    [[nodiscard]] bool showForm(bool library = false);
    NorthsPanel* panel() const { return form_->findChild<NorthsPanel*>(); }
    PlaceSearch* search() const { return form_->findChild<PlaceSearch*>(); }

    QTemporaryDir workDir_;
    std::unique_ptr<MessageBoxCloser> boxes_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestWindowAccess::initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QFile::copy(kShipped, workDir_.filePath(QStringLiteral("WMM.COF"))));
    PlaceSearch::useGazetteerFile(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/places/gazetteer.tsv.gz"));
}

void TestWindowAccess::init() {
    boxes_ = std::make_unique<MessageBoxCloser>();
}

void TestWindowAccess::cleanup() {
    form_.reset();
    boxes_.reset();
    QApplication::setPalette(QPalette());
}

bool TestWindowAccess::showForm(bool library) {
    if (!QDir::setCurrent(library ? kLibrary : workDir_.path()))
        return false;
    form_ = std::make_unique<DeclinaisonForm>();
    boxes_->take();
    form_->show();
    QApplication::setActiveWindow(form_.get());
    return QTest::qWaitForWindowActive(form_.get(), kEventBound_ms);
}

// The map grid's words, the bearings, the search's status, the details and the result: each
// read by the text it shows; what each is, in its description.
void TestWindowAccess::resultsReadByTheirText() {
    QVERIFY(showForm());
    form_->LongitudeLineEdit->setText(QStringLiteral("-94.83"));
    form_->LatitudeLineEdit->setText(QStringLiteral("74.70"));  // Resolute: the blackout warning
    panel()->BearingLineEdit->setText(QStringLiteral("45"));
    QTest::keyClicks(search()->field(), QStringLiteral("95 N, 3 E"));
    const QList<QLabel*> results = {panel()->GridLabel, panel()->BearingsLabel, search()->statusLabel(),
                                    form_->DetailsLabel};
    for (QLabel* result : results) {
        QVERIFY2(!result->text().isEmpty(), qPrintable(result->objectName()));
        QCOMPARE(accessibleName(result), result->text());
    }
    QVERIFY(panel()->GridLabel->text().startsWith(QLatin1String("Zone 15X")));
    QCOMPARE(panel()->GridLabel->accessibleDescription(), QStringLiteral("Map grid"));
    // The search's status, whole in its description, however it is cut on screen.
    QCOMPARE(search()->statusLabel()->accessibleDescription(), search()->statusLabel()->toolTip());
    QVERIFY(!search()->statusLabel()->toolTip().isEmpty());
    // The result says what it is: its caption, its number and the angle with its side.
    const QString number = form_->DeclinaisonLabel->text();
    QVERIFY(!number.isEmpty());
    QVERIFY2(accessibleName(form_->DeclinaisonLabel).startsWith(QStringLiteral("Variation: %1\u00b0, ").arg(number)),
             qPrintable(accessibleName(form_->DeclinaisonLabel)));
    QVERIFY(accessibleName(form_->DeclinaisonLabel).endsWith(QLatin1String(" E")) ||
            accessibleName(form_->DeclinaisonLabel).endsWith(QLatin1String(" W")));
    // The compass warning is named by its words.
    const auto* warning = form_->findChild<CompassWarning*>();
    QVERIFY(warning->isVisible());
    QCOMPARE(accessibleName(warning->words()), warning->words()->text());
    QVERIFY(!warning->words()->text().isEmpty());
    // The result keeps its caption as its label, and its side in its description.
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(form_->DeclinaisonLabel);
    const auto labels = result->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), form_->textLabel5);
    QVERIFY(result->text(QAccessible::Description).contains(QLatin1String("Compass unreliable here")));
    // The combos of the bearing converter are labelled by their captions.
    for (QComboBox* combo : {panel()->NorthComboBox, panel()->UnitComboBox}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
        const auto captions = accessible->relations(QAccessible::Label);
        QCOMPARE(captions.size(), 1);
        QCOMPARE(captions.first().first->text(QAccessible::Name), combo->accessibleName());
    }
    QCOMPARE(panel()->NorthComboBox->accessibleName(), QStringLiteral("Bearing from"));
    QCOMPARE(panel()->UnitComboBox->accessibleName(), QStringLiteral("Unit"));
}

void TestWindowAccess::compassWarningStandsOut_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The blackout warning and the compass caution stand above the details and the model they
// name, with the desktop's warning icon, in a red at least 4.5:1 from the window measured on
// the drawn pixels, light and dark; where a compass is reliable, nothing.
void TestWindowAccess::compassWarningStandsOut() {
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(darkwindow::darkPalette());
    QVERIFY(showForm());
    auto* warning = form_->findChild<CompassWarning*>();
    QVERIFY(warning);
    QVERIFY(!warning->isVisible());
    struct Place {
        const char* latitude;
        const char* longitude;
        const char* warning;  // how it starts; empty: none
    };
    const Place places[] = {
        {"74.70", "-94.83", "Compass unreliable here: horizontal field only "},  // Resolute
        {"68.63", "-95.88", "Caution: weak horizontal field ("},                 // Gjoa Haven
        {"45.00", "6.00", ""},
    };
    for (const Place& place : places) {
        form_->LatitudeLineEdit->setText(QString::fromLatin1(place.latitude));
        form_->LongitudeLineEdit->setText(QString::fromLatin1(place.longitude));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QString expected = QString::fromUtf8(place.warning);
        const QString where = QString::fromLatin1(place.latitude);
        QCOMPARE(warning->isVisible(), !expected.isEmpty());
        // Said once: not also as a line of the details.
        QVERIFY2(!form_->DetailsLabel->text().contains(QLatin1String(" nT")), qPrintable(form_->DetailsLabel->text()));
        QVERIFY(form_->DetailsLabel->text().section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("WMM-2000, 2004")));
        if (expected.isEmpty())
            continue;
        QVERIFY2(warning->words()->text().startsWith(expected), qPrintable(where + warning->words()->text()));
        // Above the line that names the model, inside the window, whole.
        QVERIFY(warning->geometry().bottom() < form_->DetailsLabel->geometry().top());
        QVERIFY(form_->rect().contains(warning->geometry()));
        QVERIFY(warning->words()->heightForWidth(warning->words()->width()) <= warning->words()->height());
        // The desktop's warning icon.
        const QPixmap icon = warning->icon()->pixmap();
        QVERIFY(!icon.isNull());
        const QPixmap desktops = form_->style()
                                     ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, warning)
                                     .pixmap(warning->icon()->size(), icon.devicePixelRatio());
        QCOMPARE(icon.toImage(), desktops.toImage());
        // Its words as drawn: a red that stands out from the window, light or dark.
        const QImage shot = form_->grab().toImage();
        const QRect words(warning->words()->mapTo(form_.get(), QPoint(0, 0)), warning->words()->size());
        const darkwindow::Measured measured = darkwindow::measure(shot, words);
        QVERIFY2(measured.contrast >= darkwindow::kLeastTextContrast,
                 qPrintable(where + QString::number(measured.contrast)));
        QCOMPARE(darkwindow::isDark(measured.background), dark);
        QVERIFY2(measured.text.red() > measured.text.green() + 60 && measured.text.red() > measured.text.blue() + 60,
                 qPrintable(where + measured.text.name()));
    }
}

void TestWindowAccess::tabCycle_data() {
    QTest::addColumn<bool>("library");
    QTest::newRow("coefficient file") << false;
    QTest::newRow("library") << true;
}

// Down one column and then the next: the search, the date, the designed fields in their order
// with Quit, the plot under them, the chart's view, the sections (map and compass open), and
// round again to the search.
void TestWindowAccess::tabCycle() {
    QFETCH(bool, library);
    QVERIFY(showForm(library));
    QList<QWidget*> designed = {search()->field()};
    if (library)
        designed << form_->DatePanel->dateEdit();
    designed << form_->LatitudeLineEdit << form_->LongitudeLineEdit;
    // In a library the year box only shows the date's year, and is passed over.
    if (!library)
        designed << form_->YearComboBox;
    designed << form_->AltitudeLineEdit << form_->QuitPushButton
             << form_->findChild<QWidget*>(QStringLiteral("TimePlotWidget"))
             << form_->findChild<QWidget*>(QStringLiteral("ChartViewComboBox")) << form_->Sections->tabBar()
             << panel()->GridChooserWidget->GridComboBox << panel()->BearingLineEdit << panel()->NorthComboBox
             << panel()->UnitComboBox;
    const QList<QWidget*> last = {search()->field()};
    search()->field()->setFocus();
    QList<QWidget*> visited = {QApplication::focusWidget()};
    // Round once; the panel's further rows (below the bearing) come before the search again.
    for (int i = 0; i < 40 && (visited.size() == 1 || visited.last() != search()->field()); ++i) {
        // Tab goes through the date's year, month and day before it leaves the date.
        QWidget* from = QApplication::focusWidget();
        for (int section = 0; section < 3 && QApplication::focusWidget() == from; ++section)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QVERIFY(visited.size() >= designed.size() + last.size());
    QCOMPARE(visited.mid(0, designed.size()), designed);
    QCOMPARE(visited.mid(visited.size() - last.size()), last);
}

// The focus frame on Quit is not its frame as the default button without the keyboard.
void TestWindowAccess::focusOnQuitIsSeen() {
    QVERIFY(showForm());
    QPushButton* quit = form_->QuitPushButton;
    form_->AltitudeLineEdit->setFocus();
    QTRY_VERIFY(!quit->hasFocus());
    const QImage unfocused = quit->grab().toImage();
    quit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(quit->hasFocus());
    const QImage focused = quit->grab().toImage();
    QCOMPARE(focused.size(), unfocused.size());
    int differing = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x)
            differing += focused.pixel(x, y) != unfocused.pixel(x, y);
    }
    // A dotted frame round the button's face, not a pixel or two of antialiasing.
    QVERIFY2(differing >= (focused.width() + focused.height()) / 2, qPrintable(QString::number(differing)));
}

void TestWindowAccess::shortcutsReachTheirControls_data() {
    QTest::addColumn<bool>("library");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("target");
    QTest::newRow("Alt+B, the bearing") << false << int(Qt::Key_B) << QStringLiteral("BearingLineEdit");
    QTest::newRow("Alt+F, the search") << false << int(Qt::Key_F) << QStringLiteral("PlaceSearchLineEdit");
    QTest::newRow("Alt+D, the date") << true << int(Qt::Key_D) << QStringLiteral("DateEdit");
    QTest::newRow("Alt+B in a library") << true << int(Qt::Key_B) << QStringLiteral("BearingLineEdit");
    QTest::newRow("Alt+V, the chart's view") << false << int(Qt::Key_V) << QStringLiteral("ChartViewComboBox");
    QTest::newRow("Alt+V in a library") << true << int(Qt::Key_V) << QStringLiteral("ChartViewComboBox");
}

// Each from a designed field, its mnemonic underlined in its caption.
void TestWindowAccess::shortcutsReachTheirControls() {
    QFETCH(bool, library);
    QFETCH(int, key);
    QFETCH(QString, target);
    QVERIFY(showForm(library));
    QWidget* control = form_->findChild<QWidget*>(target);
    QVERIFY(control);
    form_->AltitudeLineEdit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form_->AltitudeLineEdit);
    QTest::keyClick(form_->AltitudeLineEdit, Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), control);
    // The caption that labels it shows the key.
    const QString letter = QKeySequence(key).toString();
    bool captioned = false;
    for (const QLabel* caption : form_->findChildren<QLabel*>()) {
        if (caption->buddy() == control)
            captioned |= caption->text().contains(QLatin1Char('&') + letter, Qt::CaseInsensitive);
    }
    QVERIFY(captioned);
    // Escape still leaves the dialog open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(form_->isVisible());
}

// The year box only shows the date's year in a library: drawn as the desktop draws a disabled
// control, its caption too, never in the live black of the fields.
void TestWindowAccess::yearBoxInALibraryLooksDisabled() {
    QVERIFY(showForm(true));
    QComboBox* year = form_->YearComboBox;
    QVERIFY(!year->isEnabled());
    const QPalette desktop = QApplication::palette(year);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText}) {
        QCOMPARE(year->palette().color(QPalette::Disabled, role), desktop.color(QPalette::Disabled, role));
        QVERIFY(year->palette().color(QPalette::Disabled, role) != year->palette().color(QPalette::Active, role));
    }
    QVERIFY(!form_->textLabel3->isEnabled());
    QCOMPARE(form_->textLabel3->palette().color(QPalette::Disabled, QPalette::WindowText),
             QApplication::palette(form_->textLabel3).color(QPalette::Disabled, QPalette::WindowText));
    // And with a coefficient file, the live list it always was.
    form_.reset();
    QVERIFY(showForm(false));
    QVERIFY(form_->YearComboBox->isEnabled());
    QVERIFY(form_->textLabel3->isEnabled());
}

// A place named in the search stays named while the fields hold it; typed fields or a pick on
// the chart empty the search, whose placeholder shows again.
void TestWindowAccess::searchFieldFollowsTheFields() {
    QVERIFY(showForm());
    QLineEdit* field = search()->field();
    QTest::keyClicks(field, QStringLiteral("45.87 S, 170.50 E"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("-45.87"));
    QCOMPARE(field->text(), QStringLiteral("45.87 S, 170.50 E"));
    // Typed into a field.
    form_->LatitudeLineEdit->setFocus();
    form_->LatitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LatitudeLineEdit, QStringLiteral("80"));
    QVERIFY(field->text().isEmpty());
    QVERIFY(!field->placeholderText().isEmpty());
    // A pick on the chart.
    QTest::keyClicks(field, QStringLiteral("45.87 S, 170.50 E"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("45.87 S, 170.50 E"));
    QTest::mouseClick(form_->MondePixMapLabel, Qt::LeftButton, Qt::NoModifier, QPoint(290, 160));
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("0.00"));
    QVERIFY(field->text().isEmpty());
    QVERIFY(search()->statusLabel()->text().isEmpty());
}

void TestWindowAccess::listsNamedByTheirCaptions_data() {
    QTest::addColumn<bool>("library");
    QTest::newRow("coefficient file") << false;
    QTest::newRow("library") << true;
}

// Every list is read by its caption, with its item as its value; its items are its child.
void TestWindowAccess::listsNamedByTheirCaptions() {
    QFETCH(bool, library);
    QVERIFY(showForm(library));
    int lists = 0;
    for (QComboBox* list : form_->findChildren<QComboBox*>()) {
        if (list->isEditable())
            continue;
        ++lists;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        QVERIFY(accessible);
        const QString name = accessible->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(list->objectName()));
        QCOMPARE(accessible->role(), QAccessible::ComboBox);
        QCOMPARE(accessible->text(QAccessible::Value), list->currentText());
        if (!list->currentText().isEmpty())
            QVERIFY2(name != list->currentText(), qPrintable(list->objectName() + QStringLiteral(": ") + name));
        // The caption that labels it says the same.
        for (const QLabel* caption : form_->findChildren<QLabel*>()) {
            if (caption->buddy() == list && list->accessibleName().isEmpty())
                QVERIFY2(caption->text().remove(QLatin1Char('&')).contains(name), qPrintable(name));
        }
        QCOMPARE(accessible->childCount(), 1);
        QCOMPARE(accessible->child(0)->object(), list->view());
    }
    QVERIFY(lists >= 4);
    QCOMPARE(QAccessible::queryAccessibleInterface(form_->YearComboBox)->text(QAccessible::Name),
             QStringLiteral("Year"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form_->findChild<QComboBox*>(QStringLiteral("ChartViewComboBox")))
                 ->text(QAccessible::Name),
             QStringLiteral("Chart view"));
}

// F1 opens a short help that names the keys and the manual; Ctrl+Q closes the window as Quit
// does, from any control.
void TestWindowAccess::helpAndQuitKeys() {
    QVERIFY(showForm());
    form_->LongitudeLineEdit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form_->LongitudeLineEdit);
    QTest::keyClick(form_->LongitudeLineEdit, Qt::Key_F1);
    const QStringList help = boxes_->take();
    QCOMPARE(help.size(), 1);
    for (const char* said : {"Tab", "Alt", "F1", "Ctrl+Q", "man declimap"})
        QVERIFY2(help.first().contains(QLatin1String(said)), said);
    QVERIFY(form_->isVisible());
    // The box gone, the window takes the keyboard again.
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), kEventBound_ms));
    panel()->BearingLineEdit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), panel()->BearingLineEdit);
    QTest::keyClick(panel()->BearingLineEdit, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form_->isVisible());
}

void TestWindowAccess::fieldsBounded_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Each input field's edge, as drawn, stands at least 3:1 from the face around it.
void TestWindowAccess::fieldsBounded() {
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(darkwindow::darkPalette());
    QVERIFY(showForm(true));
    const QImage shot = form_->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    int fields = 0;
    for (QWidget* field : form_->findChildren<QWidget*>()) {
        const bool input =
            (qobject_cast<QLineEdit*>(field) && !qobject_cast<QAbstractSpinBox*>(field->parentWidget()) &&
             !qobject_cast<QComboBox*>(field->parentWidget())) ||
            qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QComboBox*>(field);
        if (!input || !field->isVisible() || field->visibleRegion().isEmpty() || !field->isEnabled())
            continue;
        ++fields;
        const QColor face = field->parentWidget()->palette().color(QPalette::Window);
        // The strongest of the edge's two outer device pixels, left and top, at the middle.
        const QPoint left = field->mapTo(form_.get(), QPoint(0, field->height() / 2));
        const QPoint top = field->mapTo(form_.get(), QPoint(field->width() / 2, 0));
        double best = 1;
        for (const QPoint& at : {left, top}) {
            for (int d = 0; d < 2; ++d) {
                const QPoint pixel(int(at.x() * ratio) + (at == left ? d : 0),
                                   int(at.y() * ratio) + (at == top ? d : 0));
                best = std::max(best, ui::contrastRatio(shot.pixelColor(pixel), face));
            }
        }
        QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("%1: %2").arg(field->objectName()).arg(best)));
    }
    QVERIFY(fields >= 6);
}

QTEST_MAIN(TestWindowAccess)
#include "window_access_test.moc"

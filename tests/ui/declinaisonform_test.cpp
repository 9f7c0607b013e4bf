// The declination dialog on the offscreen platform, with the real model, coordinates and
// chart linked in. Each test runs in a temporary folder holding a copy of the coefficients.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>

#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "ui/declinaisonform.h"
#include "ui/sidecolumn.h"
#include <QScrollBar>
#include "tests/ui/eventbound.h"
#include "model/geomag.h"
#include "ui/loadfailure.h"
#include "ui/placesearch.h"

namespace {

const QString kTitle = QStringLiteral("CalculDeclination");
const QString kLatitudeMessage = QStringLiteral("Latitude beetween -90  & +90 degree\nplease, once again latitude");
const QString kLongitudeMessage =
    QStringLiteral("Longitude beetween -180  & +180 degree\nplease, once again longitude");
const QString kAltitudeMessage = QStringLiteral("Altitude < 1000000 meters");
const QString kExpiryWarningStart =
    QStringLiteral("\n\n WARNING - TIME EXTENDS BEYOND MODEL 5-YEAR LIFE SPAN \n CONTACT NIMA FOR PRODUCT UPDATES:");
const QColor kResultColor(170, 0, 0);

// What a message box showed, and what the test wanted to know about the dialog meanwhile.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    bool okIsDefault = false;
    QWidget* parent = nullptr;
    QVariantMap state;
};

// Reads and closes, with its OK button, every modal message box that opens while it exists,
// so that no test is left waiting on a box.
class MessageBoxCatcher : public QObject {
public:
    using Snapshot = std::function<QVariantMap()>;

    MessageBoxCatcher() {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(5);
    }

    // Called while each box is up; its result is kept with the box.
    void setSnapshot(Snapshot snapshot) { snapshot_ = std::move(snapshot); }

    // The boxes seen since the last call, oldest first.
    QList<ShownBox> take() { return std::exchange(boxes_, {}); }

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        boxes_.append({box->windowTitle(), box->text(), box->standardButtons(), ok && box->defaultButton() == ok,
                       box->parentWidget(), snapshot_ ? snapshot_() : QVariantMap()});
        if (ok)
            ok->click();
        else
            box->done(0);
    }

    QTimer timer_;
    Snapshot snapshot_;
    QList<ShownBox> boxes_;
};

// Counts the model's computations: each one reopens "WMM.COF". Opens and closes are both
// watched, because the kernel merges identical events that follow each other unread.
class ModelRunCounter {
public:
    explicit ModelRunCounter(const QString& path)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(fd_ < 0 ? -1 : inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE)) {}
    ~ModelRunCounter() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ModelRunCounter(const ModelRunCounter&) = delete;
    ModelRunCounter& operator=(const ModelRunCounter&) = delete;

    bool isValid() const { return watch_ >= 0; }

    // Computations since the last call.
    int take() {
        alignas(inotify_event) char buffer[4096];
        int opens = 0;
        for (;;) {
            const ssize_t length = ::read(fd_, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (const char* p = buffer; p < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->mask & IN_OPEN)
                    ++opens;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int fd_;
    int watch_;
};

// The text the dialog should show for a place: the model's own value with two decimals.
QString resultText(float latitude, float longitude, float year, float altitude) {
    return QString::number(static_cast<double>(calcul_decliner(latitude, longitude, year, altitude)), 'f', 2);
}

float valueOf(const QLineEdit* field) {
    return static_cast<float>(field->text().toDouble());
}

// A press and release at pos in target's coordinates. QTest's own helpers take (0, 0) for
// "the centre", and the chart's corner is a place the tests need.
void press(QWidget* target, QPoint pos, Qt::MouseButton button) {
    const QPointF local(pos);
    const QPointF global(target->mapToGlobal(pos));
    QMouseEvent down(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

// Puts every text of the dialog's translation context through a visible change, and
// remembers the contexts it was asked about.
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        contexts.insert(QString::fromLatin1(context));
        if (qstrcmp(context, "DeclinaisonForm") != 0)
            return QString();
        if (qstrcmp(sourceText, "Alt+Q") == 0)
            return QStringLiteral("Alt+X");
        return QStringLiteral("T:") + QString::fromUtf8(sourceText);
    }
    mutable QSet<QString> contexts;
};

}  // namespace

class TestDeclinaisonForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void children_data();
    void children();
    void dialogFrame();
    void slotTable();
    void texts();
    void appearance();
    void tabOrder();
    void defaultPlace();
    void typedValues_data();
    void typedValues();
    void refusalClearsFollowingField_data();
    void refusalClearsFollowingField();
    void yearSelection_data();
    void yearSelection();
    void picks_data();
    void picks();
    void pressOutsideChart_data();
    void pressOutsideChart();
    void pickWithRefusedAltitude_data();
    void pickWithRefusedAltitude();
    void keysAreSwallowed_data();
    void keysAreSwallowed();
    void quitClosesOnPress();
    void quitShortcut();
    void decimalPointInEveryLocale();
    void nonFiniteResultIsNotShown();
    void languageChangeReappliesTexts();
    void lifeSpanWarning();
    void modelReplacedDuringSession_data();
    void modelReplacedDuringSession();
    void loadFailureBox();

private:
    // Builds the dialog and returns the boxes its construction showed.
    QList<ShownBox> createForm();
    // Shows the dialog and waits until it has the keyboard.
    [[nodiscard]] bool showForm();
    // The boxes shown during construction, once today's clock has had its say: at most
    // the expiry warning.
    [[nodiscard]] bool createShownForm();
    QLineEdit* field(const QString& name) const { return form_->findChild<QLineEdit*>(name); }
    QString resultForFields() const {
        return resultText(valueOf(form_->LatitudeLineEdit), valueOf(form_->LongitudeLineEdit),
                          2000.0f + static_cast<float>(form_->YearComboBox->currentIndex()),
                          valueOf(form_->AltitudeLineEdit));
    }

    QTemporaryDir workDir_;
    QLocale startLocale_;
    std::unique_ptr<MessageBoxCatcher> boxes_;
    std::unique_ptr<ModelRunCounter> runs_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestDeclinaisonForm::initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QFile::copy(QStringLiteral(DECLIMAP_SHIPPED_COEFFICIENTS), workDir_.filePath("WMM.COF")));
    QVERIFY(QDir::setCurrent(workDir_.path()));
    startLocale_ = QLocale();
}

void TestDeclinaisonForm::init() {
    boxes_ = std::make_unique<MessageBoxCatcher>();
    runs_ = std::make_unique<ModelRunCounter>(QStringLiteral("WMM.COF"));
    QVERIFY(runs_->isValid());
}

void TestDeclinaisonForm::cleanup() {
    form_.reset();
    runs_.reset();
    boxes_.reset();
    QLocale::setDefault(startLocale_);
}

QList<ShownBox> TestDeclinaisonForm::createForm() {
    form_ = std::make_unique<DeclinaisonForm>();
    return boxes_->take();
}

bool TestDeclinaisonForm::createShownForm() {
    const QList<ShownBox> shown = createForm();
    for (const ShownBox& box : shown) {
        if (!box.text.startsWith(kExpiryWarningStart)) {
            qWarning() << "unexpected box while building the dialog:" << box.text;
            return false;
        }
    }
    if (!showForm())
        return false;
    // The gazetteer arrives a moment after the window and recomputes once for the details'
    // "near ..."; that run belongs to the start, not to what the test does next.
    const auto* search = form_->findChild<PlaceSearch*>();
    if (!search || !QTest::qWaitFor([search] { return search->isReady(); }, kEventBound_ms))
        return false;
    QCoreApplication::processEvents();
    runs_->take();
    return true;
}

bool TestDeclinaisonForm::showForm() {
    form_->show();
    return QTest::qWaitForWindowActive(form_.get(), kEventBound_ms);
}

void TestDeclinaisonForm::children_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("latitude") << "LatitudeLineEdit"
                              << "QLineEdit" << QRect(2, 353, 142, 20);
    QTest::newRow("altitude") << "AltitudeLineEdit"
                              << "QLineEdit" << QRect(360, 353, 105, 20);
    QTest::newRow("quit") << "QuitPushButton"
                          << "QPushButton" << QRect(471, 401, 82, 25);
    QTest::newRow("year") << "YearComboBox"
                          << "QComboBox" << QRect(299, 353, 55, 20);
    QTest::newRow("longitude") << "LongitudeLineEdit"
                               << "QLineEdit" << QRect(150, 353, 143, 20);
    QTest::newRow("caption 1") << "textLabel1"
                               << "QLabel" << QRect(3, 329, 140, 17);
    QTest::newRow("caption 2") << "textLabel2"
                               << "QLabel" << QRect(161, 329, 120, 20);
    QTest::newRow("caption 3") << "textLabel3"
                               << "QLabel" << QRect(298, 329, 50, 20);
    QTest::newRow("caption 5") << "textLabel5"
                               << "QLabel" << QRect(469, 329, 112, 17);
    QTest::newRow("caption 4") << "textLabel4"
                               << "QLabel" << QRect(364, 329, 100, 20);
    QTest::newRow("chart") << "MondePixMapLabel"
                           << "QLabel" << QRect(0, 0, 581, 320);
    QTest::newRow("result") << "DeclinaisonLabel"
                            << "QLabel" << QRect(471, 353, 110, 20);
}

void TestDeclinaisonForm::children() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);

    createForm();
    const QList<QWidget*> found = form_->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QCOMPARE(found.size(), 1);
    QWidget* child = found.first();
    QCOMPARE(QString::fromLatin1(child->metaObject()->className()), className);
    QCOMPARE(child->parentWidget(), form_.get());
    QCOMPARE(child->geometry(), geometry);

    // Enlarging the dialog moves and stretches nothing: there is no layout.
    QVERIFY(showForm());
    form_->resize(900, 700);
    QCoreApplication::processEvents();  // the events of the resize
    QCOMPARE(child->geometry(), geometry);
}

void TestDeclinaisonForm::dialogFrame() {
    createForm();
    QCOMPARE(form_->objectName(), QStringLiteral("DeclinaisonForm"));
    QCOMPARE(QString::fromLatin1(form_->metaObject()->className()), QStringLiteral("DeclinaisonForm"));
    QVERIFY(!form_->isModal());
    QVERIFY(form_->isWindow());
    // The designed dialog and its side column on the right (from x 590): it can be made larger
    // (and maximised), never smaller than the designed part with the lines of its details.
    const auto* column = form_->findChild<ui::SideColumn*>(QStringLiteral("SideColumn"));
    QVERIFY(column);
    QCOMPARE(column->x(), 590);
    QVERIFY(form_->minimumSize().width() >= 845);
    QVERIFY(form_->minimumSize().height() >= 448);
    QCOMPARE(form_->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QCOMPARE(form_->YearComboBox->count(), 6);
    QCOMPARE(form_->YearComboBox->currentIndex(), 4);
    QCOMPARE(form_->YearComboBox->currentText(), QStringLiteral("2004"));
    QVERIFY(!form_->YearComboBox->isEditable());

    QVERIFY(showForm());
    form_->resize(100, 100);
    QCoreApplication::processEvents();  // the events of the resize
    QVERIFY(form_->width() >= 845);
    QVERIFY(form_->height() >= 440);

    // A name given by the caller is kept.
    DeclinaisonForm named(nullptr, "chosenName");
    boxes_->take();
    QCOMPARE(named.objectName(), QStringLiteral("chosenName"));
}

void TestDeclinaisonForm::slotTable() {
    struct Slot {
        const char* signature;
        QMetaMethod::Access access;
        QList<QByteArray> parameterNames;
    };
    const Slot expected[] = {
        {"CalculDeclinaison()", QMetaMethod::Public, {}},
        {"keyPressEvent(QKeyEvent*)", QMetaMethod::Public, {"e"}},
        {"mousePressEvent(QMouseEvent*)", QMetaMethod::Public, {"e"}},
        {"ValidPeriod()", QMetaMethod::Public, {}},
        {"languageChange()", QMetaMethod::Protected, {}},
    };
    const QMetaObject& meta = DeclinaisonForm::staticMetaObject;
    QCOMPARE(QByteArray(meta.className()), QByteArray("DeclinaisonForm"));
    QCOMPARE(meta.superClass(), &QDialog::staticMetaObject);
    QCOMPARE(meta.methodCount() - meta.methodOffset(), int(std::size(expected)));
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QCOMPARE(meta.classInfoCount(), meta.classInfoOffset());
    for (int i = 0; i < int(std::size(expected)); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), QByteArray(expected[i].signature));
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), expected[i].access);
        QCOMPARE(method.parameterNames(), expected[i].parameterNames);
    }

    // The slots are reachable by name: CalculDeclinaison computes once.
    createForm();
    runs_->take();
    QVERIFY(QMetaObject::invokeMethod(form_.get(), "CalculDeclinaison"));
    QCOMPARE(runs_->take(), 1);
}

void TestDeclinaisonForm::texts() {
    createForm();
    QCOMPARE(form_->windowTitle(), QStringLiteral("Calcul Declination"));
    QCOMPARE(form_->QuitPushButton->text(), QStringLiteral("&Quit"));
    QCOMPARE(form_->QuitPushButton->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Q));
    QStringList years;
    for (int i = 0; i < form_->YearComboBox->count(); ++i)
        years << form_->YearComboBox->itemText(i);
    QCOMPARE(years, QStringList({"2000", "2001", "2002", "2003", "2004", "2005"}));
    QCOMPARE(form_->textLabel1->text(), QStringLiteral("<p align=\"center\">Latitude</p>"));
    QCOMPARE(form_->textLabel2->text(), QStringLiteral("<p align=\"center\">Longitude</p>"));
    QCOMPARE(form_->textLabel3->text(),
             QStringLiteral("<p align=\"center\">") + QString(23, QLatin1Char(' ')) + QStringLiteral("Year</p>"));
    QCOMPARE(form_->textLabel5->text(), QStringLiteral("<p align=\"center\">Variation</p>"));
    QCOMPARE(form_->textLabel4->text(), QStringLiteral("<p align=\"center\">Altitude</p>"));
}

void TestDeclinaisonForm::appearance() {
    createForm();
    auto foreground = [](const QWidget* w) { return w->palette().color(w->foregroundRole()); };

    QCOMPARE(foreground(form_.get()), QColor(170, 0, 0));
    for (const char* name : {"LatitudeLineEdit", "AltitudeLineEdit", "YearComboBox", "LongitudeLineEdit", "textLabel1",
                             "textLabel2", "textLabel3", "textLabel5", "textLabel4", "MondePixMapLabel"}) {
        const QWidget* w = form_->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(w, name);
        QVERIFY2(foreground(w) == QColor(Qt::black), name);
    }

    const QLabel* chart = form_->MondePixMapLabel;
    QCOMPARE(chart->minimumSize(), QSize(581, 320));
    QCOMPARE(chart->maximumSize(), QSize(581, 320));
    QCOMPARE(chart->cursor().shape(), Qt::CrossCursor);
    QVERIFY(chart->hasScaledContents());
    QVERIFY(!chart->pixmap().isNull());
    QCOMPARE(chart->pixmap().size(), QSize(582, 321));

    const QLabel* result = form_->DeclinaisonLabel;
    QCOMPARE(result->backgroundRole(), QPalette::BrightText);
    QVERIFY(result->autoFillBackground());
    QCOMPARE(result->palette().color(QPalette::BrightText), QColor(255, 255, 239));
    QVERIFY(result->font().bold());
    QCOMPARE(result->alignment(), Qt::AlignCenter);
    QVERIFY(result->wordWrap());
    // The result is drawn in dark red from the end of construction on.
    QCOMPARE(foreground(result), kResultColor);

    // Each field keeps its own number validator.
    for (QLineEdit* f : {form_->LatitudeLineEdit, form_->LongitudeLineEdit, form_->AltitudeLineEdit}) {
        const auto* validator = qobject_cast<const QDoubleValidator*>(f->validator());
        QVERIFY2(validator, qPrintable(f->objectName()));
        QCOMPARE(validator->parent(), f);
    }
}

void TestDeclinaisonForm::tabOrder() {
    QVERIFY(createShownForm());
    QCOMPARE(QApplication::focusWidget(), form_->LatitudeLineEdit);
    // The designed order to Quit; the plot under the fields; then the side column's chart view,
    // the sections' tabs and the open section, map and compass: its grid, bearing and old-map
    // controls; round to the search at the column's top, and the latitude again.
    auto* panel = form_->findChild<QWidget*>(QStringLiteral("NorthsPanel"));
    QVERIFY(panel);
    auto* sections = form_->findChild<QTabWidget*>(QStringLiteral("SectionsTabWidget"));
    QVERIFY(sections);
    const QList<QWidget*> order = {form_->LongitudeLineEdit,
                                   form_->YearComboBox,
                                   form_->AltitudeLineEdit,
                                   form_->QuitPushButton,
                                   form_->findChild<QWidget*>(QStringLiteral("TimePlotWidget")),
                                   form_->findChild<QWidget*>(QStringLiteral("ChartViewComboBox")),
                                   sections->tabBar(),
                                   panel->findChild<QWidget*>(QStringLiteral("GridComboBox")),
                                   panel->findChild<QWidget*>(QStringLiteral("BearingLineEdit")),
                                   panel->findChild<QWidget*>(QStringLiteral("NorthComboBox")),
                                   panel->findChild<QWidget*>(QStringLiteral("UnitComboBox")),
                                   panel->findChild<QWidget*>(QStringLiteral("MapDeclinationLineEdit")),
                                   form_->findChild<QWidget*>(QStringLiteral("PlaceSearchLineEdit")),
                                   form_->LatitudeLineEdit};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QVERIFY(form_->isVisible());
}

void TestDeclinaisonForm::defaultPlace() {
    const QList<ShownBox> shown = createForm();
    // Three default texts, each computing through its connection, then one more run.
    QCOMPARE(runs_->take(), 4);
    // Today's clock lies past the model's life span: the warning, and nothing else.
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.startsWith(kExpiryWarningStart));

    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47.92"));
    QCOMPARE(form_->LongitudeLineEdit->text(), QStringLiteral("-5.53"));
    QCOMPARE(form_->AltitudeLineEdit->text(), QStringLiteral("0"));
    QCOMPARE(form_->DeclinaisonLabel->text(), resultText(47.92f, -5.53f, 2004.0f, 0.0f));
    // Independent double-precision synthesis of the same coefficients
    // (tests/ui/data/reference_declination.py): -4.0491 degrees; 0.01 covers the rounding
    // to two decimals and single precision.
    QVERIFY2(std::abs(form_->DeclinaisonLabel->text().toDouble() - -4.0491) < 0.01,
             qPrintable(form_->DeclinaisonLabel->text()));
    QCOMPARE(coord.latitude, 47.92f);
    QCOMPARE(coord.longitude, -5.53f);
    QCOMPARE(coord.altitude, 0.0f);

    runs_->take();  // the test's own computations above
    QVERIFY(showForm());
    QCOMPARE(QApplication::focusWidget(), form_->LatitudeLineEdit);
    QCOMPARE(form_->LatitudeLineEdit->selectedText(), QStringLiteral("47.92"));
    QCOMPARE(runs_->take(), 0);
}

void TestDeclinaisonForm::typedValues_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: accepted

    QTest::newRow("latitude 90") << "LatitudeLineEdit"
                                 << "90" << QString();
    QTest::newRow("latitude -90") << "LatitudeLineEdit"
                                  << "-90" << QString();
    QTest::newRow("longitude 180") << "LongitudeLineEdit"
                                   << "180" << QString();
    QTest::newRow("longitude -180") << "LongitudeLineEdit"
                                    << "-180" << QString();
    QTest::newRow("altitude negative") << "AltitudeLineEdit"
                                       << "-250" << QString();
    QTest::newRow("altitude 1000000") << "AltitudeLineEdit"
                                      << "1000000" << QString();
    QTest::newRow("latitude 95") << "LatitudeLineEdit"
                                 << "95" << kLatitudeMessage;
    QTest::newRow("latitude -91") << "LatitudeLineEdit"
                                  << "-91" << kLatitudeMessage;
    QTest::newRow("longitude 181") << "LongitudeLineEdit"
                                   << "181" << kLongitudeMessage;
    QTest::newRow("longitude -180.5") << "LongitudeLineEdit"
                                      << "-180.5" << kLongitudeMessage;
    QTest::newRow("altitude 1000001") << "AltitudeLineEdit"
                                      << "1000001" << kAltitudeMessage;
    QTest::newRow("altitude 2e6") << "AltitudeLineEdit"
                                  << "2e6" << kAltitudeMessage;
}

// A user selects a field's text and types over it.
void TestDeclinaisonForm::typedValues() {
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    QVERIFY(createShownForm());
    QLineEdit* typedField = field(fieldName);
    QVERIFY(typedField);
    typedField->setFocus();
    typedField->selectAll();
    boxes_->setSnapshot([&] { return QVariantMap{{"text", typedField->text()}}; });
    QTest::keyClicks(typedField, typed);
    const QList<ShownBox> shown = boxes_->take();

    auto stored = [&]() -> float {
        if (typedField == form_->LatitudeLineEdit)
            return coord.latitude;
        if (typedField == form_->LongitudeLineEdit)
            return coord.longitude;
        return coord.altitude;
    };

    if (message.isEmpty()) {
        QCOMPARE(shown.size(), 0);
        QCOMPARE(typedField->text(), typed);
        QCOMPARE(stored(), typed.toFloat());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, kTitle);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(shown[0].okIsDefault);
        QCOMPARE(shown[0].parent, form_.get());
        // While the box is up the field no longer holds the refused text: undo took it back.
        QVERIFY(shown[0].state.value("text").toString() != typed);
        // Afterwards the field is empty, has the keyboard, and counts as 0 everywhere.
        QCOMPARE(typedField->text(), QString());
        QCOMPARE(form_->focusWidget(), typedField);
        // and the keyboard is there when the dialog is active again
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get(), kEventBound_ms));
        QCOMPARE(QApplication::focusWidget(), typedField);
        QCOMPARE(stored(), 0.0f);
    }
    QCOMPARE(form_->DeclinaisonLabel->text(), resultForFields());
}

void TestDeclinaisonForm::refusalClearsFollowingField_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focusedBefore");   // loses the focus before the box
    QTest::addColumn<QString>("selectedBefore");  // loses its selection before the box

    QTest::newRow("latitude") << "LatitudeLineEdit"
                              << "-95.5" << kLatitudeMessage << "LongitudeLineEdit"
                              << "LongitudeLineEdit";
    QTest::newRow("longitude") << "LongitudeLineEdit"
                               << "200" << kLongitudeMessage << "YearComboBox"
                               << "AltitudeLineEdit";
}

// A refused value put in by the program rather than typed: the widgets after the refused
// field in the tab order give up the focus and the selection before the box shows.
void TestDeclinaisonForm::refusalClearsFollowingField() {
    QFETCH(QString, fieldName);
    QFETCH(QString, refused);
    QFETCH(QString, message);
    QFETCH(QString, focusedBefore);
    QFETCH(QString, selectedBefore);

    QVERIFY(createShownForm());
    QWidget* focused = form_->findChild<QWidget*>(focusedBefore);
    QLineEdit* selected = field(selectedBefore);
    QLineEdit* refusedField = field(fieldName);
    QVERIFY(focused && selected && refusedField);
    focused->setFocus();
    selected->selectAll();
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(selected->hasSelectedText());

    boxes_->setSnapshot([&] {
        return QVariantMap{{"focused", focused->hasFocus()}, {"selected", selected->hasSelectedText()}};
    });
    refusedField->setText(refused);
    const QList<ShownBox> shown = boxes_->take();

    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].state.value("focused").toBool(), false);
    QCOMPARE(shown[0].state.value("selected").toBool(), false);
    QCOMPARE(refusedField->text(), QString());
    QCOMPARE(form_->focusWidget(), refusedField);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), kEventBound_ms));
    QCOMPARE(QApplication::focusWidget(), refusedField);
    // The result is that of the fields as they now stand, the refused one counting as 0.
    QCOMPARE(form_->DeclinaisonLabel->text(), resultForFields());
    QVERIFY2(form_->DeclinaisonLabel->text() !=
                 resultText(fieldName == "LatitudeLineEdit" ? refused.toFloat() : 47.92f,
                            fieldName == "LongitudeLineEdit" ? refused.toFloat() : -5.53f, 2004.0f, 0.0f),
             "the result must not be that of the refused value");
    QCOMPARE(coord.latitude, valueOf(form_->LatitudeLineEdit));
    QCOMPARE(coord.longitude, valueOf(form_->LongitudeLineEdit));
}

void TestDeclinaisonForm::yearSelection_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("year");
    for (int i = 0; i <= 5; ++i)
        QTest::addRow("index %d", i) << i << 2000.0f + static_cast<float>(i);
}

// Picking a year computes at once, once, with that year.
void TestDeclinaisonForm::yearSelection() {
    QFETCH(int, index);
    QFETCH(float, year);

    QVERIFY(createShownForm());
    form_->YearComboBox->setCurrentIndex((index + 1) % 6);
    runs_->take();
    form_->YearComboBox->setCurrentIndex(index);
    QCOMPARE(runs_->take(), 1);
    QCOMPARE(boxes_->take().size(), 0);
    QCOMPARE(form_->DeclinaisonLabel->text(), resultText(47.92f, -5.53f, year, 0.0f));
    // The rows tell neighbouring years apart at two decimals, so an index taken for the
    // wrong year shows.
    QVERIFY(resultText(47.92f, -5.53f, year, 0.0f) != resultText(47.92f, -5.53f, year + 1.0f, 0.0f));
    QVERIFY(resultText(47.92f, -5.53f, year, 0.0f) != resultText(47.92f, -5.53f, year - 1.0f, 0.0f));

    // The keyboard picks years like the list does.
    form_->YearComboBox->setFocus();
    runs_->take();
    QTest::keyClick(form_->YearComboBox, index == 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(runs_->take(), 1);
    QCOMPARE(form_->DeclinaisonLabel->text(), resultText(47.92f, -5.53f, year + (index == 0 ? 1.0f : -1.0f), 0.0f));
}

void TestDeclinaisonForm::picks_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("altitude");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");

    QTest::newRow("top-left corner") << QPoint(0, 0) << Qt::LeftButton << "0"
                                     << "70.19"
                                     << "-180.00";
    QTest::newRow("bottom-right corner") << QPoint(580, 319) << Qt::LeftButton << "0"
                                         << "-69.98"
                                         << "179.38";
    QTest::newRow("west of Greenwich") << QPoint(290, 160) << Qt::LeftButton << "0"
                                       << "0.00"
                                       << "-0.31";
    QTest::newRow("east of Greenwich") << QPoint(291, 160) << Qt::LeftButton << "0"
                                       << "0.00"
                                       << "0.31";
    QTest::newRow("right button") << QPoint(0, 0) << Qt::RightButton << "0"
                                  << "70.19"
                                  << "-180.00";
    QTest::newRow("middle button") << QPoint(291, 160) << Qt::MiddleButton << "0"
                                   << "0.00"
                                   << "0.31";
    QTest::newRow("empty altitude") << QPoint(580, 319) << Qt::LeftButton << ""
                                    << "-69.98"
                                    << "179.38";
    QTest::newRow("altitude 30000") << QPoint(580, 319) << Qt::LeftButton << "30000"
                                    << "-69.98"
                                    << "179.38";
}

void TestDeclinaisonForm::picks() {
    QFETCH(QPoint, pos);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, altitude);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);

    QVERIFY(createShownForm());
    form_->AltitudeLineEdit->setText(altitude);
    form_->AltitudeLineEdit->setFocus();
    runs_->take();

    press(form_->MondePixMapLabel, pos, button);

    QVERIFY(runs_->take() > 0);
    QCOMPARE(boxes_->take().size(), 0);
    QCOMPARE(form_->LatitudeLineEdit->text(), latitude);
    QCOMPARE(form_->LongitudeLineEdit->text(), longitude);
    QCOMPARE(form_->AltitudeLineEdit->text(), altitude);
    // The place of the two-decimal texts, not of the unrounded projection.
    QCOMPARE(form_->DeclinaisonLabel->text(),
             resultText(latitude.toFloat(), longitude.toFloat(), 2004.0f, altitude.toFloat()));
    QCOMPARE(coord.latitude, latitude.toFloat());
    QCOMPARE(coord.longitude, longitude.toFloat());
    QCOMPARE(coord.altitude, altitude.toFloat());
    QCOMPARE(QApplication::focusWidget(), form_->LatitudeLineEdit);
    QCOMPARE(form_->LatitudeLineEdit->selectedText(), latitude);
    QCOMPARE(form_->DeclinaisonLabel->palette().color(form_->DeclinaisonLabel->foregroundRole()), kResultColor);
}

void TestDeclinaisonForm::pressOutsideChart_data() {
    QTest::addColumn<QString>("targetName");  // the dialog itself when empty
    QTest::addColumn<QPoint>("pos");

    QTest::newRow("right of the chart") << QString() << QPoint(581, 10);
    QTest::newRow("below the chart") << QString() << QPoint(10, 320);
    QTest::newRow("bottom-right of the dialog") << QString() << QPoint(580, 440);
    QTest::newRow("on a caption") << "textLabel1" << QPoint(5, 5);
}

// Outside the chart nothing is picked, but the altitude is still read and kept.
void TestDeclinaisonForm::pressOutsideChart() {
    QFETCH(QString, targetName);
    QFETCH(QPoint, pos);

    QVERIFY(createShownForm());
    form_->AltitudeLineEdit->setText(QStringLiteral("250"));
    runs_->take();
    coord.altitude = -1.0f;
    const QString resultBefore = form_->DeclinaisonLabel->text();
    QWidget* target = targetName.isEmpty() ? form_.get() : form_->findChild<QWidget*>(targetName);
    QVERIFY(target);

    press(target, pos, Qt::LeftButton);

    QCOMPARE(coord.altitude, 250.0f);
    QCOMPARE(runs_->take(), 0);
    QCOMPARE(boxes_->take().size(), 0);
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47.92"));
    QCOMPARE(form_->LongitudeLineEdit->text(), QStringLiteral("-5.53"));
    QCOMPARE(form_->DeclinaisonLabel->text(), resultBefore);
}

void TestDeclinaisonForm::pickWithRefusedAltitude_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");

    QTest::newRow("on the chart") << QPoint(291, 160) << "0.00"
                                  << "0.31";
    QTest::newRow("outside the chart") << QPoint(10, 400) << "47.92"
                                       << "-5.53";
}

// An altitude above the limit can stand in the field only when no edit checked it; a press
// refuses it before picking.
void TestDeclinaisonForm::pickWithRefusedAltitude() {
    QFETCH(QPoint, pos);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);

    QVERIFY(createShownForm());
    {
        const QSignalBlocker unchecked(form_->AltitudeLineEdit);
        form_->AltitudeLineEdit->setText(QStringLiteral("2000000"));
    }
    press(form_.get(), pos, Qt::LeftButton);

    const QList<ShownBox> shown = boxes_->take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, kTitle);
    QCOMPARE(shown[0].text, kAltitudeMessage);
    QCOMPARE(form_->AltitudeLineEdit->text(), QString());
    QCOMPARE(form_->LatitudeLineEdit->text(), latitude);
    QCOMPARE(form_->LongitudeLineEdit->text(), longitude);
    // Computed, and kept, with the emptied altitude: 0.
    QCOMPARE(coord.altitude, 0.0f);
    QCOMPARE(form_->DeclinaisonLabel->text(), resultText(latitude.toFloat(), longitude.toFloat(), 2004.0f, 0.0f));
}

void TestDeclinaisonForm::keysAreSwallowed_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("toField");  // sent to the focused latitude field, else to the dialog

    QTest::newRow("Escape in a field") << int(Qt::Key_Escape) << true;
    QTest::newRow("Return in a field") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter in a field") << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape to the dialog") << int(Qt::Key_Escape) << false;
    QTest::newRow("Return to the dialog") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter to the dialog") << int(Qt::Key_Enter) << false;
}

void TestDeclinaisonForm::keysAreSwallowed() {
    QFETCH(int, key);
    QFETCH(bool, toField);

    QVERIFY(createShownForm());
    const QString resultBefore = form_->DeclinaisonLabel->text();
    QSignalSpy quitPresses(form_->QuitPushButton, &QPushButton::clicked);
    QSignalSpy finished(form_.get(), &QDialog::finished);

    QTest::keyClick(toField ? static_cast<QWidget*>(form_->LatitudeLineEdit) : form_.get(), Qt::Key(key));
    QCoreApplication::processEvents();  // whatever the key posted

    QVERIFY(form_->isVisible());
    QCOMPARE(quitPresses.size(), 0);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(runs_->take(), 0);
    QCOMPARE(boxes_->take().size(), 0);
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47.92"));
    QCOMPARE(form_->DeclinaisonLabel->text(), resultBefore);
}

// The dialog closes the moment the button goes down.
void TestDeclinaisonForm::quitClosesOnPress() {
    QVERIFY(createShownForm());
    QTest::mousePress(form_->QuitPushButton, Qt::LeftButton);
    QVERIFY(!form_->isVisible());
    QTest::mouseRelease(form_->QuitPushButton, Qt::LeftButton);
    QVERIFY(!form_->isVisible());
}

void TestDeclinaisonForm::quitShortcut() {
    QVERIFY(createShownForm());
    QTest::keyClick(form_->LongitudeLineEdit, Qt::Key_Q, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!form_->isVisible(), kEventBound_ms);
}

// Under a French desktop the fields still take and read the decimal point the program
// writes itself, and the French decimal comma besides (tests/ui/details_test.cpp reads it).
void TestDeclinaisonForm::decimalPointInEveryLocale() {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QVERIFY(createShownForm());
    QCOMPARE(form_->DeclinaisonLabel->text(), resultText(47.92f, -5.53f, 2004.0f, 0.0f));

    struct Case {
        const char* text;
        bool acceptable;
    };
    const Case cases[] = {{"47.5", true}, {"-5.53", true}, {"1e3", true},
                          {"47,5", true}, {"1,000", true}, {"1\u202f000", false}};
    for (QLineEdit* f : {form_->LatitudeLineEdit, form_->LongitudeLineEdit, form_->AltitudeLineEdit}) {
        for (const Case& c : cases) {
            QString text = QString::fromUtf8(c.text);
            int cursor = 0;
            const bool acceptable = f->validator()->validate(text, cursor) == QValidator::Acceptable;
            QVERIFY2(acceptable == c.acceptable, qPrintable(f->objectName() + ": " + QString::fromUtf8(c.text)));
        }
    }

    form_->LatitudeLineEdit->setFocus();
    form_->LatitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LatitudeLineEdit, QStringLiteral("47.5"));
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47.5"));
    QCOMPARE(coord.latitude, 47.5f);
    QCOMPARE(form_->DeclinaisonLabel->text(), resultText(47.5f, -5.53f, 2004.0f, 0.0f));

    // A second decimal mark typed in is refused by the field rather than read as something else.
    QTest::keyClicks(form_->LatitudeLineEdit, QStringLiteral(","));
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47.5"));
    QCOMPARE(boxes_->take().size(), 0);
}

// A huge negative altitude passes the check (there is no lower limit) and reaches the model
// as minus infinity, which yields no number.
void TestDeclinaisonForm::nonFiniteResultIsNotShown() {
    QVERIFY(createShownForm());
    QVERIFY(!form_->DeclinaisonLabel->text().isEmpty());
    QVERIFY(!std::isfinite(calcul_decliner(47.92f, -5.53f, 2004.0f, -INFINITY)));

    form_->AltitudeLineEdit->setFocus();
    form_->AltitudeLineEdit->selectAll();
    QTest::keyClicks(form_->AltitudeLineEdit, QStringLiteral("-1e39"));
    QCOMPARE(form_->AltitudeLineEdit->text(), QStringLiteral("-1e39"));
    QCOMPARE(boxes_->take().size(), 0);
    QCOMPARE(form_->DeclinaisonLabel->text(), QString());

    // A finite altitude brings the result back.
    QTest::keyClick(form_->AltitudeLineEdit, Qt::Key_Backspace);
    QCOMPARE(form_->DeclinaisonLabel->text(), resultText(47.92f, -5.53f, 2004.0f, -1e3f));
}

void TestDeclinaisonForm::languageChangeReappliesTexts() {
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QVERIFY(createShownForm());
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(form_->windowTitle(), QStringLiteral("T:Calcul Declination"));
    QCOMPARE(form_->QuitPushButton->text(), QStringLiteral("T:&Quit"));
    QCOMPARE(form_->QuitPushButton->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    QCOMPARE(form_->YearComboBox->itemText(0), QStringLiteral("T:2000"));
    QCOMPARE(form_->textLabel4->text(), QStringLiteral("T:<p align=\"center\">Altitude</p>"));
    QVERIFY(translator.contexts.contains(QStringLiteral("DeclinaisonForm")));
    // The messages are not translated.
    const QString resultBefore = form_->DeclinaisonLabel->text();
    QVERIFY(!resultBefore.startsWith(QStringLiteral("T:")));

    // Applied again (now without the translator): every text comes back, the year list is
    // rebuilt on "2004", the result is blanked, and nothing is computed.
    form_->YearComboBox->setCurrentIndex(1);
    runs_->take();
    QVERIFY(QMetaObject::invokeMethod(form_.get(), "languageChange"));
    QCOMPARE(runs_->take(), 0);
    QCOMPARE(boxes_->take().size(), 0);
    QCOMPARE(form_->windowTitle(), QStringLiteral("Calcul Declination"));
    QCOMPARE(form_->QuitPushButton->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Q));
    QCOMPARE(form_->YearComboBox->count(), 6);
    QCOMPARE(form_->YearComboBox->currentIndex(), 4);
    QCOMPARE(form_->DeclinaisonLabel->text(), QStringLiteral("<font color=\"#aa0000\"></font>"));
}

// Run by CTest under faketime with the clock's year and the expected outcome in the
// environment; skipped otherwise.
void TestDeclinaisonForm::lifeSpanWarning() {
    const QByteArray clockYear = qgetenv("DECLIMAP_TEST_CLOCK_YEAR");
    const QByteArray expectWarning = qgetenv("DECLIMAP_TEST_EXPECT_WARNING");
    if (clockYear.isEmpty() || expectWarning.isEmpty())
        QSKIP("needs DECLIMAP_TEST_CLOCK_YEAR and DECLIMAP_TEST_EXPECT_WARNING (run through CTest)");
    // Without this the run would not be testing the year it claims.
    QCOMPARE(QDate::currentDate().year(), clockYear.toInt());

    QString resultWhileWarning;
    bool visibleWhileWarning = true;
    boxes_->setSnapshot([&] {
        const auto* form = qobject_cast<DeclinaisonForm*>(QApplication::activeModalWidget()->parentWidget());
        if (form) {
            resultWhileWarning = form->DeclinaisonLabel->text();
            visibleWhileWarning = form->isVisible();
        }
        return QVariantMap();
    });
    const QList<ShownBox> shown = createForm();
    QCOMPARE(runs_->take(), 4);

    if (expectWarning == "0") {
        QCOMPARE(shown.size(), 0);
        return;
    }
    QCOMPARE(shown.size(), 1);
    const ShownBox& warning = shown.first();
    QCOMPARE(warning.title, kTitle);
    QCOMPARE(warning.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(warning.parent, form_.get());
    QVERIFY(warning.text.startsWith(kExpiryWarningStart));
    // Six contact lines follow, each after a line break and nine blanks, none after the last.
    const QStringList contact = warning.text.mid(kExpiryWarningStart.size()).split(QLatin1Char('\n'));
    QCOMPARE(contact.size(), 7);
    QCOMPARE(contact[0], QString());
    for (int i = 1; i < contact.size(); ++i) {
        QVERIFY2(contact[i].startsWith(QString(9, QLatin1Char(' '))), qPrintable(contact[i]));
        QVERIFY2(contact[i].size() > 9 && contact[i][9] != QLatin1Char(' '), qPrintable(contact[i]));
    }
    // What to do today: the agency's name now, the free models, and today's model shipped.
    QVERIFY(contact[1].contains(QStringLiteral("National Geospatial-Intelligence Agency")));
    QVERIFY(warning.text.contains(QStringLiteral("free")));
    QVERIFY(warning.text.contains(QStringLiteral("WMM-2025")));
    QVERIFY(warning.text.contains(QStringLiteral("models/WMM2025")));
    // Shown before the window, after the first computations.
    QVERIFY(!visibleWhileWarning);
    QCOMPARE(resultWhileWarning, resultText(47.92f, -5.53f, 2004.0f, 0.0f));
}

namespace {

// The shipped coefficient file of a model: "" for data/WMM.COF, otherwise its folder under
// data/models.
QString modelFile(const QString& folder) {
    const QString shipped = QStringLiteral(DECLIMAP_SHIPPED_COEFFICIENTS);
    if (folder.isEmpty())
        return shipped;
    return QFileInfo(shipped).absolutePath() + QStringLiteral("/models/") + folder + QStringLiteral("/WMM.COF");
}

// Replaces the working directory's WMM.COF by a shipped model's.
bool useModel(const QString& folder) {
    QFile::remove(QStringLiteral("WMM.COF"));
    return QFile::copy(modelFile(folder), QStringLiteral("WMM.COF"));
}

QStringList yearItems(const QComboBox* box) {
    QStringList years;
    for (int i = 0; i < box->count(); ++i)
        years << box->itemText(i);
    return years;
}

QStringList sixYearsFrom(int first) {
    QStringList years;
    for (int i = 0; i < 6; ++i)
        years << QString::number(first + i);
    return years;
}

}  // namespace

void TestDeclinaisonForm::modelReplacedDuringSession_data() {
    const int clock = QDate::currentDate().year();
    // The year a start selects in a list from `first`: the clock's, or the fifth.
    auto startYear = [clock](int first) { return clock >= first && clock < first + 6 ? clock : first + 4; };
    QTest::addColumn<QString>("fromModel");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("toModel");
    QTest::addColumn<int>("toFirstYear");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2003 of WMM-2000 is not in WMM2025's list") << ""
                                                               << "2003"
                                                               << "WMM2025" << 2025 << QString::number(startYear(2025));
    QTest::newRow("2025 is in both lists, and kept") << "WMM2025"
                                                     << "2025"
                                                     << "WMM2020" << 2020 << "2025";
    QTest::newRow("2028 of WMM2025 is not in WMM2020's list") << "WMM2025"
                                                              << "2028"
                                                              << "WMM2020" << 2020 << QString::number(startYear(2020));
    QTest::newRow("back to WMM-2000") << "WMM2020"
                                      << "2021"
                                      << "" << 2000 << QString::number(startYear(2000));
    QTest::newRow("same epoch, another file") << "WMM2025"
                                              << "2027"
                                              << "WMM2025" << 2025 << "2027";
}

// The user replaces WMM.COF while the dialog is open: the next computation reads the new file,
// the list follows at once, and the result is the new file's at the year the list shows.
void TestDeclinaisonForm::modelReplacedDuringSession() {
    QFETCH(QString, fromModel);
    QFETCH(QString, chosen);
    QFETCH(QString, toModel);
    QFETCH(int, toFirstYear);
    QFETCH(QString, shown);
    QVERIFY(useModel(fromModel));
    QVERIFY(createShownForm());
    const int chosenIndex = form_->YearComboBox->findText(chosen);
    QVERIFY(chosenIndex >= 0);
    form_->YearComboBox->setCurrentIndex(chosenIndex);
    QCOMPARE(form_->YearComboBox->currentText(), chosen);

    QVERIFY(useModel(toModel));
    form_->LatitudeLineEdit->setText(QStringLiteral("-33.9"));
    QCOMPARE(yearItems(form_->YearComboBox), sixYearsFrom(toFirstYear));
    QCOMPARE(form_->YearComboBox->currentText(), shown);
    QCOMPARE(form_->DeclinaisonLabel->text(), resultText(-33.9f, -5.53f, shown.toFloat(), 0.0f));
    QCOMPARE(boxes_->take().size(), 0);
    QVERIFY(useModel(QString()));
}

// The box a failed load shows before the process ends: the reason as printed and the folder
// looked in.
void TestDeclinaisonForm::loadFailureBox() {
    // While the box is up, an edit of a field (or any queued signal) computes nothing: the
    // process ends once the box is closed, and its reason is told once.
    QVERIFY(createShownForm());
    runs_->take();
    int runsWhileShown = -1;
    bool showingWhileShown = false;
    boxes_->setSnapshot([&] {
        showingWhileShown = loadFailureShowing();
        form_->LatitudeLineEdit->setText(QStringLiteral("12"));
        runsWhileShown = runs_->take();
        return QVariantMap();
    });
    showLoadFailure("WMM.COF: No such file or directory");
    QVERIFY(showingWhileShown);
    QCOMPARE(runsWhileShown, 0);
    QVERIFY(!loadFailureShowing());
    const QList<ShownBox> shown = boxes_->take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, kTitle);
    QVERIFY2(shown.first().text.contains(QStringLiteral("\nWMM.COF: No such file or directory\n")),
             qPrintable(shown.first().text));
    QVERIFY2(shown.first().text.contains(QDir::currentPath()), qPrintable(shown.first().text));
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(TestDeclinaisonForm)
#include "declinaisonform_test.moc"

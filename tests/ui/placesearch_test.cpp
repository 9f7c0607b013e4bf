// Finding a place in the dialog, offscreen: the search panel in the side column, completions
// as the user types, Return and the arrow keys, Escape, coordinates pasted, refusals and no
// match said in place, and the details line naming the place the fields are near. Run at the
// scale factors 1, 1.5 and 2, with the shipped gazetteer and WMM-2000 in a temporary folder.
#include <QtTest>

#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "model/geomag.h"
#include "places/gazetteer.h"
#include "tests/ui/messageboxcloser.h"
#include "ui/declinaisonform.h"
#include "ui/livechart.h"
#include "ui/placesearch.h"

namespace {

// The search panel at the top of the side column right of the chart, at the design's font
// (logical pixels).
const QRect kSearchPanel(590, 0, 250, 90);

}  // namespace

class TestPlaceSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelInTheSideColumn();
    void typeANameAndReturn();
    void chooseWithTheArrowKeys();
    void aNameThatIsAGridSquareOffersBoth();
    void escapeLeavesEverythingAsItWas();
    void pasteCoordinates_data();
    void pasteCoordinates();
    void anMgrsReferenceComesBackAsItWentIn_data();
    void anMgrsReferenceComesBackAsItWentIn();
    void refusedAndNoMatchSaidInPlace_data();
    void refusedAndNoMatchSaidInPlace();
    void detailsNameTheNearestPlace();
    void detailsFitWithThePlaceAndTheGridVariation_data();
    void detailsFitWithThePlaceAndTheGridVariation();
    void namesInOtherLanguagesAndAPartialMatchSaid();
    void withoutPlaceNamesCoordinatesStillWork();

private:
    [[nodiscard]] bool createForm();
    // The same, up to the gazetteer's load, whatever its outcome.
    [[nodiscard]] bool createFormWithoutPlaceNames();
    PlaceSearch* search() const { return form_->findChild<PlaceSearch*>(); }
    QLineEdit* searchField() const { return search()->field(); }
    QAbstractItemView* popup() const { return search()->completer()->popup(); }
    ChartMarker* marker() const { return form_->MondePixMapLabel->findChild<LiveChart*>()->marker(); }
    // The result the dialog shows for what its fields hold.
    QString expectedResult() const;
    // Types text into the search field as a user does, key by key.
    void typeSearch(const QString& text);
    // A key to where the keyboard is: the completions when they are open, else the field.
    void key(Qt::Key key);

    QTemporaryDir workDir_;
    std::unique_ptr<MessageBoxCloser> boxes_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestPlaceSearch::initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QFile::copy(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/WMM.COF"), workDir_.filePath("WMM.COF")));
    QVERIFY(QDir::setCurrent(workDir_.path()));
}

// The index the build made from the shipped table.
void TestPlaceSearch::init() {
    PlaceSearch::useGazetteerFile(QStringLiteral(DECLIMAP_BUILD_PLACES_DIR "/gazetteer.index"));
    boxes_ = std::make_unique<MessageBoxCloser>();
}

void TestPlaceSearch::cleanup() {
    form_.reset();
    boxes_.reset();
}

bool TestPlaceSearch::createForm() {
    if (!createFormWithoutPlaceNames())
        return false;
    if (!search()->gazetteer()) {
        qWarning() << "no gazetteer:" << search()->statusLabel()->text();
        return false;
    }
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
}

bool TestPlaceSearch::createFormWithoutPlaceNames() {
    form_ = std::make_unique<DeclinaisonForm>();
    // Today's clock is past the model's life span: that warning, and no other box.
    for (const QString& text : boxes_->take()) {
        if (!text.contains(QLatin1String("LIFE SPAN"))) {
            qWarning() << "unexpected box while building the dialog:" << text;
            return false;
        }
    }
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get()))
        return false;
    // The gazetteer loads off the GUI thread; a slow machine takes a few seconds.
    return QTest::qWaitFor([this] { return search()->isReady(); }, 60000);
}

QString TestPlaceSearch::expectedResult() const {
    const float declination = calcul_decliner(
        form_->LatitudeLineEdit->text().toFloat(), form_->LongitudeLineEdit->text().toFloat(),
        static_cast<float>(form_->YearComboBox->currentText().toInt()), form_->AltitudeLineEdit->text().toFloat());
    return QString::number(static_cast<double>(declination), 'f', 2);
}

void TestPlaceSearch::typeSearch(const QString& text) {
    searchField()->setFocus();
    QTest::keyClicks(searchField(), text);
}

void TestPlaceSearch::key(Qt::Key k) {
    QWidget* target = popup()->isVisible() ? static_cast<QWidget*>(popup()) : static_cast<QWidget*>(searchField());
    QTest::keyClick(target, k);
}

void TestPlaceSearch::panelInTheSideColumn() {
    QVERIFY(createForm());
    // The top row of the side column.
    const QWidget* column = form_->findChild<QWidget*>(QStringLiteral("SideColumn"));
    QVERIFY(column);
    QCOMPARE(column->parentWidget(), form_.get());
    QVERIFY(column->isAncestorOf(search()));
    QCOMPARE(search()->mapTo(form_.get(), QPoint(0, 0)), kSearchPanel.topLeft());
    QVERIFY(search()->width() >= kSearchPanel.width());
    // Every child of the panel inside it, and the panel clear of the design's children.
    for (QWidget* child : search()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(search()->rect().contains(child->geometry()), qPrintable(child->objectName()));
    const QRect inForm(search()->mapTo(form_.get(), QPoint(0, 0)), search()->size());
    for (QWidget* other : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != column)
            QVERIFY2(!other->geometry().intersects(inForm), qPrintable(other->objectName()));
    }
    QVERIFY(form_->rect().contains(inForm));
    // Texts that fit at this scale factor: the caption, and a long status on its two lines.
    auto* caption = search()->findChild<QLabel*>(QStringLiteral("PlaceSearchCaption"));
    QVERIFY(caption);
    QVERIFY(QFontMetricsF(caption->font()).horizontalAdvance(caption->text().remove(QLatin1Char('&'))) <=
            caption->contentsRect().width());
    QCOMPARE(caption->buddy(), searchField());
    // Alt+F, the caption's mnemonic, takes the keyboard to the search from anywhere.
    form_->AltitudeLineEdit->setFocus();
    QTest::keyClick(form_->AltitudeLineEdit, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), searchField());
    QLabel* status = search()->statusLabel();
    typeSearch(QStringLiteral("48 N, -4"));
    QVERIFY(!status->text().isEmpty());
    QVERIFY2(status->heightForWidth(status->contentsRect().width()) <= status->contentsRect().height(),
             qPrintable(status->text()));
    // Names for assistive technologies.
    QVERIFY(!searchField()->accessibleName().isEmpty());
    // The status is read by its text.
    QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name), status->text());
}

void TestPlaceSearch::typeANameAndReturn() {
    QVERIFY(createForm());
    const std::optional<QPointF> markerBefore = marker()->centre();
    typeSearch(QStringLiteral("brest"));
    QTRY_VERIFY(popup()->isVisible());
    const QAbstractItemModel* completions = search()->completer()->completionModel();
    QVERIFY(completions->rowCount() >= 2);
    QVERIFY(completions->rowCount() <= PlaceSearch::kMaxCompletions);
    // The fields hold a place off Brittany: Brest in France before the larger Brest in Belarus.
    QCOMPARE(completions->index(0, 0).data().toString(), QStringLiteral("Brest, Brittany, France"));
    QCOMPARE(completions->index(1, 0).data().toString(), QStringLiteral("Brest, Brest, Belarus"));

    key(Qt::Key_Return);
    QVERIFY(!popup()->isVisible());
    // GeoNames: Brest, France, at 48.39029 N, 4.48628 W: the fields hold it as it is, and the
    // result is the command line's for --place Brest.
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("48.39029"));
    QCOMPARE(form_->LongitudeLineEdit->text(), QStringLiteral("-4.48628"));
    QCOMPARE(form_->DeclinaisonLabel->text(), expectedResult());
    QVERIFY2(form_->DetailsLabel->text().contains(QStringLiteral("near Brest, Brittany, France")),
             qPrintable(form_->DetailsLabel->text()));
    // As a pick on the chart: the latitude field takes the keyboard, the marker moves.
    QCOMPARE(QApplication::focusWidget(), form_->LatitudeLineEdit);
    QCOMPARE(form_->LatitudeLineEdit->selectedText(), QStringLiteral("48.39029"));
    QVERIFY(marker()->centre());
    QVERIFY(marker()->centre() != markerBefore);
    QVERIFY(search()->statusLabel()->text().isEmpty());
}

void TestPlaceSearch::chooseWithTheArrowKeys() {
    QVERIFY(createForm());
    typeSearch(QStringLiteral("Brest"));
    QTRY_VERIFY(popup()->isVisible());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QCOMPARE(popup()->currentIndex().row(), 1);
    key(Qt::Key_Return);
    // Brest, Belarus: 52.09755 N, 23.68775 E.
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("52.09755"));
    QCOMPARE(form_->LongitudeLineEdit->text(), QStringLiteral("23.68775"));
    QCOMPARE(form_->DeclinaisonLabel->text(), expectedResult());
    QVERIFY2(form_->DetailsLabel->text().contains(QStringLiteral("near Brest, Brest, Belarus")),
             qPrintable(form_->DetailsLabel->text()));
    // The search keeps the place whole: Return on it again takes this Brest, not the other.
    // (Fields changed another way empty the search: tests/ui/window_access_test.cpp.)
    QCOMPARE(searchField()->text(), QStringLiteral("Brest, Brest, Belarus"));
    searchField()->setFocus();
    key(Qt::Key_Return);
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("52.09755"));
}

// "Ayr" is a town and the polar MGRS square A YR: the completions offer the towns first and the
// square after them; Return takes the town, the square's completion the square.
void TestPlaceSearch::aNameThatIsAGridSquareOffersBoth() {
    QVERIFY(createForm());
    typeSearch(QStringLiteral("Ayr"));
    QTRY_VERIFY(popup()->isVisible());
    const QAbstractItemModel* completions = search()->completer()->completionModel();
    const int rows = completions->rowCount();
    QVERIFY(rows >= 2);
    QCOMPARE(completions->index(0, 0).data().toString(), QStringLiteral("Ayr, Scotland, United Kingdom"));
    QCOMPARE(completions->index(rows - 1, 0).data().toString(), QStringLiteral("MGRS 'AYR' (grid square)"));
    key(Qt::Key_Return);
    // GeoNames: Ayr, 55.46273 N, 4.63393 W.
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("55.46273"));
    QCOMPARE(form_->LongitudeLineEdit->text(), QStringLiteral("-4.63393"));

    searchField()->clear();
    typeSearch(QStringLiteral("Ayr"));
    QTRY_VERIFY(popup()->isVisible());
    for (int k = 0; k < rows; ++k)
        key(Qt::Key_Down);
    QCOMPARE(popup()->currentIndex().row(), rows - 1);
    key(Qt::Key_Return);
    // The square's centre, in Antarctica.
    QVERIFY2(form_->LatitudeLineEdit->text().startsWith(QStringLiteral("-8")),
             qPrintable(form_->LatitudeLineEdit->text()));
    QCOMPARE(form_->DeclinaisonLabel->text(), expectedResult());
}

void TestPlaceSearch::escapeLeavesEverythingAsItWas() {
    QVERIFY(createForm());
    const QString latitude = form_->LatitudeLineEdit->text();
    const QString longitude = form_->LongitudeLineEdit->text();
    const QString result = form_->DeclinaisonLabel->text();
    const QString details = form_->DetailsLabel->text();
    typeSearch(QStringLiteral("zurich"));
    QTRY_VERIFY(popup()->isVisible());
    QCOMPARE(search()->completer()->completionModel()->index(0, 0).data().toString(),
             QStringLiteral("Zürich, Zurich, Switzerland"));
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    QVERIFY(!popup()->isVisible());
    QCOMPARE(searchField()->text(), QStringLiteral("zurich"));
    // A second Escape empties the search; the dialog stays open.
    key(Qt::Key_Escape);
    QCOMPARE(searchField()->text(), QString());
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->LatitudeLineEdit->text(), latitude);
    QCOMPARE(form_->LongitudeLineEdit->text(), longitude);
    QCOMPARE(form_->DeclinaisonLabel->text(), result);
    QCOMPARE(form_->DetailsLabel->text(), details);
}

void TestPlaceSearch::pasteCoordinates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    // 48°23′24″ = 48.39; 4°29′24″ = 4.49: the same fields, and so the same result, as "brest".
    QTest::newRow("dms") << QStringLiteral("48°23′24″N 4°29′24″W") << "48.39"
                         << "-4.49";
    QTest::newRow("ascii dms") << QStringLiteral("48d23'24\"N 4d29'24\"W") << "48.39"
                               << "-4.49";
    QTest::newRow("decimal minutes") << QStringLiteral("N 48°23.4′ W 4°29.4′") << "48.39"
                                     << "-4.49";
    QTest::newRow("decimal pair") << QStringLiteral("-33.9, 18.4") << "-33.90"
                                  << "18.40";
    // A map's grid reference: the 1 m square's centre is 48.8581984 N, 2.2944960 E (GeoConvert
    // -g -p 2), held to 6 decimals, a tenth of a metre.
    QTest::newRow("MGRS") << QStringLiteral("31UDQ4825111932") << "48.858198"
                          << "2.294496";
    QTest::newRow("MGRS, spaced") << QStringLiteral("31U DQ 48251 11932") << "48.858198"
                                  << "2.294496";
    QTest::newRow("spaced degrees and minutes") << QStringLiteral("48 23.4 N 004 29.4 W") << "48.39"
                                                << "-4.49";
}

void TestPlaceSearch::pasteCoordinates() {
    QFETCH(QString, text);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QVERIFY(createForm());
    searchField()->setFocus();
    searchField()->insert(text);  // a paste
    QTest::keyClick(searchField(), Qt::Key_Return);
    QCOMPARE(form_->LatitudeLineEdit->text(), latitude);
    QCOMPARE(form_->LongitudeLineEdit->text(), longitude);
    QCOMPARE(form_->DeclinaisonLabel->text(), expectedResult());
    QVERIFY(!popup()->isVisible());
    // An MGRS reference comes back as it went in: the grid is that of the fields in double.
    if (text.startsWith(QStringLiteral("31U"))) {
        const auto* grid = form_->findChild<QLabel*>(QStringLiteral("GridLabel"));
        QVERIFY(grid != nullptr);
        QVERIFY2(grid->text().contains(QStringLiteral("MGRS 31U DQ 48251 11932")), qPrintable(grid->text()));
    }
}

// MGRS → fields → MGRS: the reference of the place the fields hold is the one typed, for the
// references of one metre the command line's test holds too (GeoConvert -m -p 0): in Samoa, a
// hair either side of a zone edge (the square's centre may lie across it), on the Norwegian and
// Svalbard exceptions, either side of the equator, near 84° N, beside the antimeridian.
void TestPlaceSearch::anMgrsReferenceComesBackAsItWentIn_data() {
    QTest::addColumn<QString>("reference");
    for (const char* reference : {"02LNK2487118900", "02LNK3235419073", "31UDQ4825111932", "32TKT7406865092",
                                  "31TGN2593165092", "31VDC9999961730", "32WME9999977778", "30NZF3397800000",
                                  "31MAV6602199999", "33XWP7105520633", "60CWS5870728062"})
        QTest::newRow(reference) << QString::fromLatin1(reference);
}

void TestPlaceSearch::anMgrsReferenceComesBackAsItWentIn() {
    QFETCH(QString, reference);
    QVERIFY(createForm());
    searchField()->setFocus();
    searchField()->insert(reference);
    QTest::keyClick(searchField(), Qt::Key_Return);
    QVERIFY(!popup()->isVisible());
    const auto* grid = form_->findChild<QLabel*>(QStringLiteral("GridLabel"));
    QVERIFY(grid != nullptr);
    // As the panel writes it: "31U DQ 48251 11932".
    const QString written =
        reference.left(3) + u' ' + reference.mid(3, 2) + u' ' + reference.mid(5, 5) + u' ' + reference.mid(10, 5);
    QVERIFY2(
        grid->text().contains(QStringLiteral("MGRS ") + written),
        qPrintable(form_->LatitudeLineEdit->text() + u' ' + form_->LongitudeLineEdit->text() + u'\n' + grid->text()));
}

void TestPlaceSearch::refusedAndNoMatchSaidInPlace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    QTest::newRow("out of range") << QStringLiteral("95 10") << QStringLiteral("Latitude beyond 90°.");
    QTest::newRow("one number") << QStringLiteral("48.39")
                                << QStringLiteral("One coordinate only: give a latitude and a longitude.");
    QTest::newRow("mixed") << QStringLiteral("-48 N 4 W")
                           << QStringLiteral("A sign and N, S, E or W together: use one or the other.");
    QTest::newRow("garbage") << QStringLiteral("12 abc") << QStringLiteral("Not a latitude and a longitude.");
    QTest::newRow("no match") << QStringLiteral("qwxzyv") << QStringLiteral("No place named “qwxzyv”.");
}

void TestPlaceSearch::refusedAndNoMatchSaidInPlace() {
    QFETCH(QString, text);
    QFETCH(QString, status);
    QVERIFY(createForm());
    const QString latitude = form_->LatitudeLineEdit->text();
    const QString result = form_->DeclinaisonLabel->text();
    typeSearch(text);
    // Said while typing, and again on Return; nothing else changes, and no box opens.
    QCOMPARE(search()->statusLabel()->text(), status);
    QVERIFY(!popup()->isVisible());
    QTest::keyClick(searchField(), Qt::Key_Return);
    QCOMPARE(search()->statusLabel()->text(), status);
    QCOMPARE(form_->LatitudeLineEdit->text(), latitude);
    QCOMPARE(form_->DeclinaisonLabel->text(), result);
    QVERIFY(boxes_->take().isEmpty());
}

void TestPlaceSearch::detailsNameTheNearestPlace() {
    QVERIFY(createForm());
    const places::Gazetteer& gazetteer = *search()->gazetteer();
    // Typed into the fields.
    form_->LatitudeLineEdit->setText(QStringLiteral("-33.93"));
    form_->LongitudeLineEdit->setText(QStringLiteral("18.42"));
    QVERIFY2(form_->DetailsLabel->text().contains(QStringLiteral("\nnear Cape Town, Western Cape, South Africa")),
             qPrintable(form_->DetailsLabel->text()));
    // Mid-Atlantic: no place within 25 km, and no "near".
    form_->LatitudeLineEdit->setText(QStringLiteral("30"));
    form_->LongitudeLineEdit->setText(QStringLiteral("-40"));
    QVERIFY2(!form_->DetailsLabel->text().contains(QStringLiteral("near ")), qPrintable(form_->DetailsLabel->text()));
    // A click on the chart: the place nearest to the fields it wrote, from the gazetteer itself.
    // Column 283, row 96 lies over Brittany on the 581 x 320 chart.
    QTest::mouseClick(form_->MondePixMapLabel, Qt::LeftButton, Qt::NoModifier, QPoint(283, 96));
    const double latitude = form_->LatitudeLineEdit->text().toDouble();
    const double longitude = form_->LongitudeLineEdit->text().toDouble();
    const auto near = gazetteer.nearest({latitude, longitude}, places::kNearPlace_km);
    QVERIFY2(near, qPrintable(form_->LatitudeLineEdit->text() + QLatin1Char(' ') + form_->LongitudeLineEdit->text()));
    const places::Place place = gazetteer.place(near->index);
    const QString expected = QStringLiteral("near %1, %2, %3")
                                 .arg(QString::fromStdString(place.name), QString::fromStdString(place.region),
                                      QString::fromStdString(place.country));
    QVERIFY2(form_->DetailsLabel->text().contains(expected),
             qPrintable(form_->DetailsLabel->text() + " / " + expected));
}

void TestPlaceSearch::detailsFitWithThePlaceAndTheGridVariation_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("caution");  // the compass caution, above the details
    // Longyearbyen, Svalbard: the place, and the grid variation north of 55°.
    QTest::newRow("Longyearbyen") << QStringLiteral("Longyearbyen") << 3 << false;
    // Gjoa Haven, Nunavut, in 2004 (WMM-2000): H about 3586 nT, so the caution as well.
    QTest::newRow("Gjoa Haven") << QStringLiteral("Gjoa Haven") << 3 << true;
}

void TestPlaceSearch::detailsFitWithThePlaceAndTheGridVariation() {
    QFETCH(QString, place);
    QFETCH(int, lines);
    QFETCH(bool, caution);
    QVERIFY(createForm());
    typeSearch(place);
    key(Qt::Key_Return);
    const QString details = form_->DetailsLabel->text();
    const auto* words = form_->findChild<QLabel*>(QStringLiteral("CompassWarningLabel"));
    QVERIFY(words);
    QCOMPARE(words->isVisible(), caution);
    if (caution)
        QVERIFY2(words->text().startsWith(QLatin1String("Caution: weak horizontal field")), qPrintable(words->text()));
    QVERIFY2(details.contains(QStringLiteral("\nnear ") + place), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("\ngrid variation")), qPrintable(details));
    QCOMPARE(details.count(QLatin1Char('\n')) + 1, lines);
    QLabel* label = form_->DetailsLabel;
    QVERIFY2(label->heightForWidth(label->contentsRect().width()) <= label->contentsRect().height(),
             qPrintable(details));
}

void TestPlaceSearch::namesInOtherLanguagesAndAPartialMatchSaid() {
    QVERIFY(createForm());
    typeSearch(QStringLiteral("Wien"));
    QTRY_VERIFY(popup()->isVisible());
    // The name typed, then the place's own: Vienna.
    QCOMPARE(search()->completer()->completionModel()->index(0, 0).data().toString(),
             QStringLiteral("Wien — Vienna, Vienna, Austria"));
    // The list as wide as its longest entry, wider than the field where that is longer.
    QVERIFY2(
        popup()->viewport()->width() >= popup()->sizeHintForColumn(0),
        qPrintable(QStringLiteral("%1 < %2").arg(popup()->viewport()->width()).arg(popup()->sizeHintForColumn(0))));
    QVERIFY(popup()->width() >= searchField()->width());
    key(Qt::Key_Return);
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("48.20849"));
    QCOMPARE(form_->LongitudeLineEdit->text(), QStringLiteral("16.37208"));
    QVERIFY(search()->statusLabel()->text().isEmpty());

    // Only the start of a name: Return takes the best completion and says which place it took.
    searchField()->clear();
    typeSearch(QStringLiteral("Munchenst"));  // keyClicks types ASCII; accents are ignored anyway
    QTRY_VERIFY(popup()->isVisible());
    key(Qt::Key_Return);
    QVERIFY(!popup()->isVisible());
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47.51848"));
    QLabel* status = search()->statusLabel();
    QCOMPARE(status->toolTip(),
             QStringLiteral("Taken: Münchenstein, Basel-Landschaft, Switzerland — not an exact name"));
    // The field shows the start of the name taken, not its end.
    QCOMPARE(searchField()->text(), QStringLiteral("Münchenstein, Basel-Landschaft, Switzerland"));
    QCOMPARE(searchField()->cursorPosition(), 0);
    // On the status's two lines at this scale factor.
    QVERIFY2(status->heightForWidth(status->contentsRect().width()) <= status->contentsRect().height(),
             qPrintable(status->text()));
    QVERIFY(boxes_->take().isEmpty());
}

void TestPlaceSearch::withoutPlaceNamesCoordinatesStillWork() {
    const QString missing = workDir_.filePath(QStringLiteral("no-gazetteer.tsv.gz"));
    PlaceSearch::useGazetteerFile(missing);
    QVERIFY(createFormWithoutPlaceNames());
    QVERIFY(!search()->gazetteer());
    // The reason, with its path, whole in the status's tooltip and description; on screen
    // within its two lines.
    QCOMPARE(search()->statusLabel()->accessibleDescription(), search()->statusLabel()->toolTip());
    const QString unavailable =
        QStringLiteral("place names unavailable: ") + missing + QStringLiteral(": No such file or directory");
    QCOMPARE(search()->statusLabel()->toolTip(), unavailable);
    // A name: said again while typing and on Return; nothing else changes.
    const QString latitude = form_->LatitudeLineEdit->text();
    for (const char* name : {"brest", "paris", "Cape Town"}) {
        searchField()->clear();
        typeSearch(QString::fromLatin1(name));
        QCOMPARE(search()->statusLabel()->toolTip(), unavailable);
        QVERIFY(!popup()->isVisible());
        QTest::keyClick(searchField(), Qt::Key_Return);
        QCOMPARE(search()->statusLabel()->toolTip(), unavailable);
        QCOMPARE(form_->LatitudeLineEdit->text(), latitude);
    }
    // Coordinates and an MGRS reference are taken.
    searchField()->clear();
    typeSearch(QStringLiteral("48.39 -4.49"));
    QTest::keyClick(searchField(), Qt::Key_Return);
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("48.39"));
    searchField()->clear();
    typeSearch(QStringLiteral("31UDQ4825111932"));
    QTest::keyClick(searchField(), Qt::Key_Return);
    QCOMPARE(form_->LatitudeLineEdit->text(),
             QStringLiteral("48.858198"));  // the square's centre, to a tenth of a metre
    QVERIFY(boxes_->take().isEmpty());
}

QTEST_MAIN(TestPlaceSearch)
#include "placesearch_test.moc"

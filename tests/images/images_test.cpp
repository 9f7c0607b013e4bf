/*
 * Tests the embedded image collection and the factories that serve it. Lookups go by exact name
 * through four routes that must agree: the default factory, a fresh MimeSourceFactory_declimap,
 * uic_findImage and pixmapFromImageSource. Hand-built records of each depth must decode, malformed
 * records must give no image, and ImageSourceFactory must keep its caching and ordering rules. The
 * counter embeddedImageInflations shows whether a request decoded a record or was served from a
 * store. The slots run in declaration order and share the default factory's registration, which
 * registrationHappensOnce removes and then restores before chartAgreesWithTheModel reads the chart
 * again.
 */
#include "coordinates/coordinates.h"
#include "model/geomag.h"
#include "images/imagecollection_p.h"
#include "images/imagesourcefactory.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kChartName = QStringLiteral("cartedumonde.jpg");
// The embedded chart's size in pixels; chartAgreesWithTheModel also passes these to Coord to turn
// pixels into latitude and longitude.
constexpr int kChartWidth = 582;
constexpr int kChartHeight = 321;

// Pixels as the records store them: 32-bit words, each little-endian.
QByteArray wordsLittleEndian(const QList<QRgb>& words) {
    QByteArray bytes;
    for (QRgb w : words) {
        // Shifts 0, 8, 16 and 24 put the lowest byte first, so 0xff102030 becomes the bytes 30 20
        // 10 ff.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((w >> shift) & 0xff));
    }
    return bytes;
}

// Keeps the compressed data of test records alive for the whole run.
const uchar* keep(const QByteArray& bytes) {
    // Function-local static, so every kept array lives until the program exits; the arrays are
    // never modified after being stored, and records built from them can sit in static tables and
    // data rows.
    static std::vector<QByteArray> kept;
    kept.push_back(bytes);
    return reinterpret_cast<const uchar*>(kept.back().constData());
}

EmbeddedImageRecord record32(const char* name, const QList<QRgb>& pixels, int width, int height,
                             bool hasAlpha = false) {
    const QByteArray compressed = qCompress(wordsLittleEndian(pixels));
    // Field order as used throughout: width, height, depth, the compressed bytes and their count,
    // zero colours, no colour table, the alpha flag, then the name.
    return {width, height, 32, keep(compressed), quint32(compressed.size()), 0, nullptr, hasAlpha, name};
}

// A degree-symmetric view of the declination: d brought into (-180, 180].
double wrapDegrees(double d) {
    // Examples: 190 becomes -170, 540 becomes 180, and -180 becomes 180 because the lower bound is
    // excluded.
    while (d > 180)
        d -= 360;
    while (d <= -180)
        d += 360;
    return d;
}

// Works in another directory for as long as it lives.
class WorkingDirectory {
public:
    // ok_ records whether the change took; the destructor restores the previous directory either
    // way.
    explicit WorkingDirectory(const QString& path) : previous_(QDir::currentPath()) { ok_ = QDir::setCurrent(path); }
    ~WorkingDirectory() { QDir::setCurrent(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    bool ok() const { return ok_; }

private:
    QString previous_;
    bool ok_ = false;
};

}  // namespace

// Lets QTest data columns and QFETCH carry whole records.
Q_DECLARE_METATYPE(EmbeddedImageRecord)

class ImageCollectionTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first: nothing in this test has registered the collection yet.
    void initTestCase() {
        // Passing before any call to qInitImages_declimap shows that the registration happened
        // during static initialisation.
        QVERIFY2(ImageSourceFactory::defaultFactory()->data(kChartName) != nullptr,
                 "the collection registers itself before main runs");
    }

    // Every row except the first must miss, so lookup is exact: case-sensitive, with no folder or
    // extension handling and no trimming.
    void lookupByExactName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("the chart's name") << kChartName << true;
        QTest::newRow("other case") << QStringLiteral("CarteDuMonde.jpg") << false;
        QTest::newRow("no extension") << QStringLiteral("cartedumonde") << false;
        QTest::newRow("with a folder") << QStringLiteral("images/cartedumonde.jpg") << false;
        QTest::newRow("the real file's name") << QStringLiteral("cartedumonde.png") << false;
        QTest::newRow("trailing blank") << QStringLiteral("cartedumonde.jpg ") << false;
        QTest::newRow("empty") << QString(QLatin1String("")) << false;
        QTest::newRow("null") << QString() << false;
    }
    void lookupByExactName() {
        QFETCH(QString, name);
        QFETCH(bool, found);
        // The four routes are checked against the same expectation, so one that matched more
        // loosely than the others would fail here.
        const QImage* viaDefault = ImageSourceFactory::defaultFactory()->data(name);
        QCOMPARE(viaDefault != nullptr, found);
        MimeSourceFactory_declimap own;
        QCOMPARE(own.data(name) != nullptr, found);
        QCOMPARE(!uic_findImage(name).isNull(), found);
        QCOMPARE(!pixmapFromImageSource(name).isNull(), found);
    }

    // Checks that a null name returns before any record is inflated, using the counter rather than
    // only the result.
    void nullNameIsNotSearched() {
        const int before = embeddedImageInflations();
        MimeSourceFactory_declimap own;
        QVERIFY(own.data(QString()) == nullptr);
        QCOMPARE(embeddedImageInflations(), before);
    }

    void chartIsTheCommittedPicture() {
        const QImage* chart = ImageSourceFactory::defaultFactory()->data(kChartName);
        QVERIFY(chart != nullptr);
        QCOMPARE(chart->width(), kChartWidth);
        QCOMPARE(chart->height(), kChartHeight);
        QCOMPARE(chart->depth(), 32);
        QVERIFY(!chart->hasAlphaChannel());
        QCOMPARE(chart->format(), QImage::Format_RGB32);

        // Every pixel as drawn: the embedding kept the colours and their byte order.
        const QImage drawn(QStringLiteral(DECLIMAP_SOURCE_DIR "/images/cartedumonde.png"));
        QVERIFY(!drawn.isNull());
        const QImage expected = drawn.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), chart->size());
        for (int y = 0; y < kChartHeight; ++y) {
            for (int x = 0; x < kChartWidth; ++x) {
                // Stops at the first differing pixel and reports both colours as eight hex digits.
                if (chart->pixel(x, y) != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, drawn as %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(chart->pixel(x, y), 8, 16)
                                         .arg(expected.pixel(x, y), 8, 16)));
            }
        }

        const QPixmap pixmap = pixmapFromImageSource(kChartName);
        QCOMPARE(pixmap.size(), QSize(kChartWidth, kChartHeight));
    }

    void secondRequestIsServedFromTheStore() {
        MimeSourceFactory_declimap own;
        // Taken after constructing own, whose store starts empty, so the first request must
        // inflate exactly once.
        const int before = embeddedImageInflations();
        const QImage* first = own.data(kChartName);
        QVERIFY(first != nullptr);
        QCOMPARE(embeddedImageInflations(), before + 1);
        const QImage* second = own.data(kChartName);
        // Same pointer: the second request returns the stored image without decoding again.
        QCOMPARE(second, first);
        QCOMPARE(embeddedImageInflations(), before + 1);

        // An unknown name matches no record, so nothing is inflated for it.
        QVERIFY(own.data(QStringLiteral("unknown.jpg")) == nullptr);
        QCOMPARE(embeddedImageInflations(), before + 1);
    }

    void findImageBuildsAnewEachTime() {
        const int before = embeddedImageInflations();
        // Each call decodes anew: two inflations, two distinct images (different cacheKey) with
        // equal content.
        const QImage a = uic_findImage(kChartName);
        const QImage b = uic_findImage(kChartName);
        QCOMPARE(embeddedImageInflations(), before + 2);
        QVERIFY(a.cacheKey() != b.cacheKey());
        QCOMPARE(a, b);
    }

    // The default factory is registered at startup, so the init at 173 is a second one.
    void registrationHappensOnce() {
        ImageSourceFactory* defaults = ImageSourceFactory::defaultFactory();
        QVERIFY(defaults->data(kChartName) != nullptr);

        // A second init must not add a second factory: one cleanup then leaves none.
        qInitImages_declimap();
        qCleanupImages_declimap();
        QVERIFY(defaults->data(kChartName) == nullptr);

        // Cleanup without a registered factory changes nothing.
        qCleanupImages_declimap();
        QVERIFY(defaults->data(kChartName) == nullptr);

        // Leaves the collection registered again, which chartAgreesWithTheModel, declared later,
        // relies on.
        qInitImages_declimap();
        qInitImages_declimap();
        const int before = embeddedImageInflations();
        QVERIFY(defaults->data(kChartName) != nullptr);
        QVERIFY(defaults->data(kChartName) != nullptr);
        // Two inits and two lookups cost one inflation: one factory, and its store answers the
        // second lookup.
        QCOMPARE(embeddedImageInflations(), before + 1);
    }

    void tableWalk_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QRgb>("firstPixel");
        // Each record is 1 x 1, so the first pixel identifies which record the walk returned.
        QTest::newRow("first record") << QStringLiteral("first") << true << QRgb(0xff102030);
        QTest::newRow("before the end") << QStringLiteral("second") << true << QRgb(0xff405060);
        QTest::newRow("a name twice: the first wins") << QStringLiteral("twice") << true << QRgb(0xff708090);
        QTest::newRow("behind the end record") << QStringLiteral("hidden") << false << QRgb(0);
        QTest::newRow("never stored") << QStringLiteral("absent") << false << QRgb(0);
    }
    void tableWalk() {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(QRgb, firstPixel);
        // Static, so the table and its kept data are built once, on the first row. The walk stops
        // at the first all-null record, so "hidden" behind it is never reached, and of the two
        // "twice" records the earlier one answers.
        static const EmbeddedImageRecord table[] = {
            record32("first", {0xff102030}, 1, 1),
            record32("twice", {0xff708090}, 1, 1),
            record32("second", {0xff405060}, 1, 1),
            record32("twice", {0xffa0b0c0}, 1, 1),
            {0, 0, 0, nullptr, 0, 0, nullptr, false, nullptr},
            record32("hidden", {0xff000000}, 1, 1),
            {0, 0, 0, nullptr, 0, 0, nullptr, false, nullptr},
        };
        const QImage image = findImageInTable(table, name);
        QCOMPARE(!image.isNull(), found);
        if (found)
            QCOMPARE(image.pixel(0, 0), firstPixel);
    }

    void recordFormats_data() {
        QTest::addColumn<EmbeddedImageRecord>("record");
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QList<QRgb>>("pixels");  // row after row

        // 3 x 2, so that a row stride or byte-order mistake shows.
        const QList<QRgb> opaque = {0xff112233, 0xff445566, 0xff778899, 0xffaabbcc, 0xffddeeff, 0xff010203};
        // The expected pixels are the same list that was encoded, so any stride or byte-order
        // error shows up as a mismatch.
        QTest::newRow("32 bits") << record32("rgb", opaque, 3, 2) << QImage::Format_RGB32 << opaque;

        // Alpha values vary, including 0x00 and 0x01, so that the alpha byte is checked to survive
        // alongside the colour.
        const QList<QRgb> translucent = {0x80112233, 0x00445566, 0xff778899, 0x40aabbcc, 0xc0ddeeff, 0x01010203};
        QTest::newRow("32 bits with alpha")
            << record32("argb", translucent, 3, 2, true) << QImage::Format_ARGB32 << translucent;

        // Static because the record keeps only a pointer to the colour table, and data rows
        // outlive this function.
        static const QRgb colours[] = {0xff000000, 0xffff0000, 0xff00ff00};
        // 3 x 2 at 8 bits: rows of 3 bytes, no padding.
        const QByteArray indexes = qCompress(QByteArray("\x02\x00\x01\x01\x02\x00", 6));
        const EmbeddedImageRecord indexed = {3, 2,       8,     keep(indexes), quint32(indexes.size()),
                                             3, colours, false, "indexed"};
        QTest::newRow("8 bits with colours")
            << indexed << QImage::Format_Indexed8
            << QList<QRgb>{colours[2], colours[0], colours[1], colours[1], colours[2], colours[0]};

        // 10 x 2 at 1 bit: rows of 2 bytes, the most significant bit first.
        static const QRgb blackWhite[] = {0xffffffff, 0xff000000};
        // Ten one-bit pixels need 10 bits, padded to 2 bytes per row, so two rows take 4 bytes.
        const QByteArray bits = qCompress(QByteArray("\xa0\x40\x01\x80", 4));
        const EmbeddedImageRecord mono = {10, 2, 1, keep(bits), quint32(bits.size()), 2, blackWhite, false, "mono"};
        QList<QRgb> monoPixels;
        // Twenty entries, ten per row; 1 picks black and 0 picks white from blackWhite.
        for (int bit : {1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0})
            monoPixels.append(blackWhite[bit]);
        QTest::newRow("1 bit") << mono << QImage::Format_Mono << monoPixels;
    }
    void recordFormats() {
        QFETCH(EmbeddedImageRecord, record);
        QFETCH(QImage::Format, format);
        QFETCH(QList<QRgb>, pixels);
        // A one-record table followed by the all-null terminator that ends the walk.
        const EmbeddedImageRecord table[] = {record, {0, 0, 0, nullptr, 0, 0, nullptr, false, nullptr}};
        const QImage image = findImageInTable(table, QString::fromUtf8(record.name));
        QVERIFY(!image.isNull());
        QCOMPARE(image.format(), format);
        // Checks the pixel count first, so the loop below cannot index past the expected list.
        QCOMPARE(image.width() * image.height(), pixels.size());
        QCOMPARE(image.hasAlphaChannel(), record.hasAlpha);
        for (int k = 0; k < pixels.size(); ++k)
            QCOMPARE(image.pixel(k % image.width(), k / image.width()), pixels[k]);
    }

    // Records whose data cannot be trusted give no image at all, never a partial one.
    void malformedRecordsGiveNoImage_data() {
        QTest::addColumn<EmbeddedImageRecord>("record");
        // Empty when no qUncompress warning is expected.
        QTest::addColumn<QString>("warning");  // what qUncompress says, if anything

        const QList<QRgb> four = {0xff000000, 0xff111111, 0xff222222, 0xff333333};
        // Three pixels inflate to 12 bytes, but 2 x 2 at 32 bits needs 16.
        EmbeddedImageRecord r = record32("bad", four.mid(0, 3), 2, 2);
        QTest::newRow("inflates short") << r << QString();
        // Eight pixels inflate to 32 bytes, twice the 16 needed.
        r = record32("bad", four + four, 2, 2);
        QTest::newRow("inflates long") << r << QString();

        // The length prefix claims the right size; the stream holds one pixel less.
        QByteArray lying = qCompress(wordsLittleEndian(four.mid(0, 3)));
        // qCompress begins with a 4-byte big-endian length; byte 3 is its low byte, raised from 12
        // (three pixels) to 16.
        lying[3] = char(16);
        QTest::newRow("length prefix lies")
            << EmbeddedImageRecord{2, 2, 32, keep(lying), quint32(lying.size()), 0, nullptr, false, "bad"} << QString();

        QByteArray corrupt = qCompress(wordsLittleEndian(four));
        // Starts at 6 to skip the 4-byte length and the 2-byte zlib header, so that qUncompress
        // reaches the damaged data.
        for (qsizetype k = 6; k < corrupt.size(); ++k)
            corrupt[k] = char(corrupt[k] ^ 0x5a);
        QTest::newRow("corrupt stream")
            << EmbeddedImageRecord{2, 2, 32, keep(corrupt), quint32(corrupt.size()), 0, nullptr, false, "bad"}
            << QStringLiteral("qUncompress");

        const QByteArray whole = qCompress(wordsLittleEndian(four));
        // Cuts the last 5 bytes off the stream.
        QTest::newRow("size shorter than the data")
            << EmbeddedImageRecord{2, 2, 32, keep(whole), quint32(whole.size() - 5), 0, nullptr, false, "bad"}
            << QStringLiteral("qUncompress");
        QTest::newRow("size zero") << EmbeddedImageRecord{2, 2, 32, keep(whole), 0, 0, nullptr, false, "bad"}
                                   << QStringLiteral("qUncompress");

        r = record32("bad", four, 2, 2);
        r.depth = 24;
        QTest::newRow("depth 24") << r << QString();
        r = record32("bad", four, 2, 2);
        r.width = 0;
        QTest::newRow("no width") << r << QString();
        r = record32("bad", four, 2, 2);
        r.height = -2;
        QTest::newRow("negative height") << r << QString();
        r = record32("bad", four, 4, 1);
        // Depth 8 with 300 colours, more than the 256 an 8-bit index can address.
        r.depth = 8;
        r.colorCount = 300;
        QTest::newRow("more colours than 8 bits index") << r << QString();
    }
    void malformedRecordsGiveNoImage() {
        QFETCH(EmbeddedImageRecord, record);
        QFETCH(QString, warning);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        const EmbeddedImageRecord table[] = {record, {0, 0, 0, nullptr, 0, 0, nullptr, false, nullptr}};
        QVERIFY(findImageInTable(table, QStringLiteral("bad")).isNull());
    }

    void factoryConsultsItsOwnImagesThenTheAddedOnesInOrder() {
        // All three are local factories, apart from the default one.
        ImageSourceFactory top, first, second;
        const QImage red = solid(Qt::red), green = solid(Qt::green), blue = solid(Qt::blue);
        first.setImage(QStringLiteral("shared"), red);
        first.setImage(QStringLiteral("only first"), red);
        second.setImage(QStringLiteral("shared"), green);
        second.setImage(QStringLiteral("only second"), green);
        top.addFactory(&first);
        top.addFactory(&second);
        top.addFactory(&first);  // already there: stays first, consulted once
        top.addFactory(&top);    // never its own source
        // Both added factories hold "shared"; first was added first, so red wins.
        QCOMPARE(*top.data(QStringLiteral("shared")), red);
        QCOMPARE(*top.data(QStringLiteral("only second")), green);
        QVERIFY(top.data(QStringLiteral("nowhere")) == nullptr);

        top.setImage(QStringLiteral("shared"), blue);
        // An image set on top itself takes precedence over every added factory.
        QCOMPARE(*top.data(QStringLiteral("shared")), blue);

        top.removeFactory(&first);
        // After removal, first's images are no longer reachable through top.
        QVERIFY(top.data(QStringLiteral("only first")) == nullptr);
        QCOMPARE(*top.data(QStringLiteral("only second")), green);
        top.removeFactory(&first);  // not there: nothing happens
        QCOMPARE(*top.data(QStringLiteral("only second")), green);
    }

    void storedImagesStayWhereTheyAre() {
        ImageSourceFactory store;
        store.setImage(QStringLiteral("kept"), solid(Qt::red));
        const QImage* kept = store.data(QStringLiteral("kept"));
        QVERIFY(kept != nullptr);
        // Many more names: a store that moved its entries would leave kept dangling.
        for (int k = 0; k < 500; ++k)
            store.setImage(QStringLiteral("filler %1").arg(k), solid(Qt::green));
        // Compares pointers: the stored image must not have moved.
        QCOMPARE(store.data(QStringLiteral("kept")), kept);
        QCOMPARE(*kept, solid(Qt::red));
    }

    // The chart shows what the model says: each pure line colour lies within a pixel of
    // where the declination (at sea level, on the model's epoch 2000.0) equals a level of
    // its kind, converting pixels to places as the dialog does. The labels are drawn in
    // darker shades and the thin lines in black, so only the coloured lines are tested.
    void chartAgreesWithTheModel() {
        // A temporary directory, so the copied WMM.COF leaves nothing behind in the source tree.
        QTemporaryDir workDir;
        QVERIFY(workDir.isValid());
        QVERIFY(QFile::copy(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/WMM.COF"),
                            workDir.filePath(QStringLiteral("WMM.COF"))));
        // Declared after workDir, so it is destroyed first and the old directory is restored
        // before the temporary one is removed.
        const WorkingDirectory inWorkDir(workDir.path());  // calcul_decliner reads "WMM.COF" there
        QVERIFY(inWorkDir.ok());
        const QImage* chart = ImageSourceFactory::defaultFactory()->data(kChartName);
        QVERIFY(chart != nullptr);

        Coord coord{};
        // Pixel to place through Coord with the chart's size, then the declination at year 2000
        // and height 0.
        auto declinationAt = [&](double x, double y) {
            return double(calcul_decliner(coord.CalculLatitude(float(y), float(kChartHeight)),
                                          coord.CalculLongitude(float(x), float(kChartWidth)), 2000.0f, 0.0f));
        };

        enum Kind { None, Zero, East, West };
        // The three tests exclude one another, since each requires one channel high where the
        // others require it low, so their order does not matter.
        auto kindOf = [](QRgb c) {
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            if (r >= 200 && g <= 90 && b <= 90)
                return East;
            if (b >= 200 && r <= 90 && g <= 120)
                return West;
            if (g >= 140 && r <= 80 && b <= 100)
                return Zero;
            return None;
        };

        // Indexed by Kind; the None slot is never incremented.
        int counts[4] = {0, 0, 0, 0};
        QStringList misplaced;
        for (int y = 0; y < kChartHeight; ++y) {
            for (int x = 0; x < kChartWidth; ++x) {
                const Kind kind = kindOf(chart->pixel(x, y));
                if (kind == None)
                    continue;
                ++counts[kind];
                // The declination over the pixel and its neighbours, unwrapped round the
                // centre value, and the levels of the line's kind within that range.
                const double centre = declinationAt(x, y);
                double low = centre, high = centre;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (dx == 0 && dy == 0)
                            continue;
                        // Unwraps across the ±180 seam: with centre 175 and a neighbour at -178,
                        // the difference -353 wraps to 7, giving 182.
                        const double d = centre + wrapDegrees(declinationAt(x + dx, y + dy) - centre);
                        low = std::min(low, d);
                        high = std::max(high, d);
                    }
                }
                bool ok = false;
                // Multiples of 10 from low up to high: with low -3.2 and high 1.5 only 0 is tried.
                // A range holding no multiple tries none, and the pixel counts as misplaced.
                for (int level = int(std::ceil(low / 10.0)) * 10; level <= high; level += 10) {
                    // Level 180 stays 180 and counts as east; 190 wraps to -170 and counts as
                    // west.
                    const double wrapped = wrapDegrees(level);
                    ok = ok || (kind == Zero && wrapped == 0) || (kind == East && wrapped > 0) ||
                         (kind == West && wrapped < 0);
                }
                // Keeps at most ten failures so that the message stays readable; any failure still
                // fails the test.
                if (!ok && misplaced.size() < 10)
                    misplaced << QStringLiteral("(%1, %2): %3 to %4").arg(x).arg(y).arg(low).arg(high);
            }
        }
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QStringLiteral("; "))));
        // Enough of each kind to mean something (a chart without its lines fails here).
        QVERIFY2(counts[Zero] > 300, qPrintable(QString::number(counts[Zero])));
        // Thresholds on the line pixel counts: more than 300 for zero, more than 1000 each for
        // east and west.
        QVERIFY2(counts[East] > 1000, qPrintable(QString::number(counts[East])));
        QVERIFY2(counts[West] > 1000, qPrintable(QString::number(counts[West])));
        qInfo("line pixels checked: zero %d, east %d, west %d", counts[Zero], counts[East], counts[West]);
    }

private:
    static QImage solid(Qt::GlobalColor colour) {
        // A 2 x 2 opaque image; QImage equality compares the contents, so two calls with the same
        // colour compare equal.
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
};

// QTEST_MAIN creates the application object that QPixmap needs, then runs the private slots in
// declaration order.
QTEST_MAIN(ImageCollectionTest)
#include "images_test.moc"

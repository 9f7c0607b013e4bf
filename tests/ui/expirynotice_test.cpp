// The life-span warning's text and the probe for today's model installed beside the program:
// one row per installation a user may have (installed, not installed, half installed, a link
// that leads nowhere, a program folder named through "..").
#include "ui/expirynotice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using ui::ExpiryNotice;

class ExpiryNoticeTest : public QObject {
    Q_OBJECT

private slots:
    void probeAndText_data();
    void probeAndText();
};

namespace {

// What the installation under the temporary prefix holds.
enum Installed { kNothing, kFolderOnly, kModel, kBrokenLink };

const QString kGenericLine = QStringLiteral("In a terminal: cd share/declimap/models/WMM2025 && declimap");

}  // namespace

void ExpiryNoticeTest::probeAndText_data() {
    QTest::addColumn<int>("installed");
    QTest::addColumn<QString>("programBelowPrefix");  // the program's folder, under the prefix
    QTest::addColumn<bool>("found");
    QTest::newRow("today's model installed beside the program") << int(kModel) << QStringLiteral("bin") << true;
    QTest::newRow("nothing installed") << int(kNothing) << QStringLiteral("bin") << false;
    QTest::newRow("the model's folder without its file") << int(kFolderOnly) << QStringLiteral("bin") << false;
    QTest::newRow("a link that leads nowhere") << int(kBrokenLink) << QStringLiteral("bin") << false;
    QTest::newRow("a program folder named through ..") << int(kModel) << QStringLiteral("bin/../bin") << true;
}

void ExpiryNoticeTest::probeAndText() {
    QFETCH(int, installed);
    QFETCH(QString, programBelowPrefix);
    QFETCH(bool, found);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString modelFolder = prefix.filePath(QStringLiteral("share/declimap/models/WMM2025"));
    if (installed != kNothing)
        QVERIFY(QDir().mkpath(modelFolder));
    if (installed == kModel)
        QVERIFY(QFile::copy(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF"),
                            modelFolder + QStringLiteral("/WMM.COF")));
    if (installed == kBrokenLink)
        QVERIFY(QFile::link(prefix.filePath(QStringLiteral("nowhere")), modelFolder + QStringLiteral("/WMM.COF")));

    const ExpiryNotice notice(prefix.filePath(programBelowPrefix));
    QCOMPARE(notice.installedFolder(), modelFolder);
    QCOMPARE(notice.installed(), found);

    // The model's two lines, then six contact lines, each after a line break and nine blanks.
    const QString text = notice.text();
    const QString start = QStringLiteral(
        "\n\n WARNING - TIME EXTENDS BEYOND MODEL 5-YEAR LIFE SPAN \n CONTACT NIMA FOR PRODUCT UPDATES:");
    QVERIFY(text.startsWith(start));
    const QStringList contact = text.mid(start.size()).split(QStringLiteral("\n         "));
    QCOMPARE(contact.size(), 7);
    QCOMPARE(contact.first(), QString());
    QCOMPARE(contact.at(1), QStringLiteral("NIMA is now the National Geospatial-Intelligence Agency (NGA)."));
    QCOMPARE(contact.at(3), QStringLiteral("Today's model, WMM-2025, ships with declimap."));
    QCOMPARE(contact.last(),
             found ? QStringLiteral("In a terminal: cd %1 && declimap").arg(modelFolder) : kGenericLine);
}

QTEST_GUILESS_MAIN(ExpiryNoticeTest)
#include "expirynotice_test.moc"

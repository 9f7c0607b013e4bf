// The year box's rules: which years a model's epoch offers, which one a start or a change of
// file selects, and when the clock is past them. The rows are the cases a user meets: the
// shipped WMM-2000 and today's models against the clock of the year they are used in.
#include "ui/modelyears.h"

#include <QTest>

#include <cmath>
#include <limits>

using ui::ModelYears;

class ModelYearsTest : public QObject {
    Q_OBJECT

private slots:
    void yearsOfAnEpoch_data();
    void yearsOfAnEpoch();
    void selectionAndWarning_data();
    void selectionAndWarning();
};

void ModelYearsTest::yearsOfAnEpoch_data() {
    QTest::addColumn<float>("epoch");
    QTest::addColumn<int>("firstYear");  // 0: no list (the epoch names no calendar year)
    QTest::newRow("WMM-2000") << 2000.0f << 2000;
    QTest::newRow("WMM-2025") << 2025.0f << 2025;
    // A mid-year epoch offers the whole year it falls in.
    QTest::newRow("mid-year epoch") << 2017.5f << 2017;
    QTest::newRow("first calendar year") << 1.0f << 1;
    QTest::newRow("last calendar year") << 9000.0f << 9000;
    QTest::newRow("before year 1") << 0.5f << 0;
    QTest::newRow("after 9000") << 9000.5f << 0;
    QTest::newRow("negative") << -2000.0f << 0;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 0;
}

void ModelYearsTest::yearsOfAnEpoch() {
    QFETCH(float, epoch);
    QFETCH(int, firstYear);
    const std::optional<ModelYears> years = ModelYears::forEpoch(epoch);
    QCOMPARE(years.has_value(), firstYear != 0);
    if (!years)
        return;
    QCOMPARE(years->firstYear(), firstYear);
    QCOMPARE(years->lastYear(), firstYear + 5);
    QCOMPARE(years->yearAt(0), firstYear);
    QCOMPARE(years->yearAt(ModelYears::kCount - 1), firstYear + 5);
}

void ModelYearsTest::selectionAndWarning_data() {
    QTest::addColumn<int>("firstYear");
    QTest::addColumn<int>("clockYear");
    QTest::addColumn<int>("keptYear");  // ModelYears::kNoYear at start
    QTest::addColumn<int>("selectedYear");
    QTest::addColumn<bool>("warns");
    const int start = ModelYears::kNoYear;
    // At start: the clock's year when the list holds it, else the fifth year.
    QTest::newRow("WMM-2000 in 2005") << 2000 << 2005 << start << 2005 << false;
    QTest::newRow("WMM-2000 in 2006") << 2000 << 2006 << start << 2004 << true;
    QTest::newRow("WMM-2000 in 2026") << 2000 << 2026 << start << 2004 << true;
    QTest::newRow("WMM-2000 in 1999") << 2000 << 1999 << start << 2004 << false;
    QTest::newRow("WMM2025 in 2026") << 2025 << 2026 << start << 2026 << false;
    QTest::newRow("WMM2025 in 2025") << 2025 << 2025 << start << 2025 << false;
    QTest::newRow("WMM2025 in 2030") << 2025 << 2030 << start << 2030 << false;
    QTest::newRow("WMM2025 in 2031") << 2025 << 2031 << start << 2029 << true;
    QTest::newRow("WMM2020 in 2026") << 2020 << 2026 << start << 2024 << true;
    QTest::newRow("WMM2015v2 in 2005") << 2015 << 2005 << start << 2019 << false;
    // A file of another epoch while the dialog is open: the user's year is kept when the new
    // list holds it, otherwise the start rule decides.
    QTest::newRow("2025 kept from WMM2025 into WMM2020") << 2020 << 2026 << 2025 << 2025 << true;
    QTest::newRow("2028 not in WMM2020's list") << 2020 << 2026 << 2028 << 2024 << true;
    QTest::newRow("2003 not in WMM2025's list, clock's year") << 2025 << 2026 << 2003 << 2026 << false;
    QTest::newRow("kept year wins over the clock's") << 2025 << 2026 << 2027 << 2027 << false;
    QTest::newRow("kept first year") << 2025 << 2031 << 2025 << 2025 << true;
    QTest::newRow("kept last year") << 2025 << 2031 << 2030 << 2030 << true;
}

void ModelYearsTest::selectionAndWarning() {
    QFETCH(int, firstYear);
    QFETCH(int, clockYear);
    QFETCH(int, keptYear);
    QFETCH(int, selectedYear);
    QFETCH(bool, warns);
    const ModelYears years(firstYear);
    const int index = years.indexToSelect(clockYear, keptYear);
    QVERIFY(index >= 0 && index < ModelYears::kCount);
    QCOMPARE(years.yearAt(index), selectedYear);
    QCOMPARE(years.clockIsPast(clockYear), warns);
}

QTEST_APPLESS_MAIN(ModelYearsTest)
#include "modelyears_test.moc"

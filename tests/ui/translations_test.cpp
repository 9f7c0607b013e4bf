// The window in the user's language. CTest runs this program under C, fr_FR, de_DE and es_ES,
// and with LANGUAGE=de:fr under fr_FR; DECLIMAP_TEST_LANGUAGE names the language the window
// must then speak (empty: English, the designed texts).
//   - the language chosen from a list of the user's languages, as a table;
//   - the translators installed for the run's locale, Qt's own among them;
//   - under English, the designed captions exactly; under a translation, every visible text
//     of the window compared with the same text of an English window: none may be left in
//     English but words both languages write alike (a short list); the texts of parts still
//     being written, not yet through tr(), are reported by name and do not fail the run;
//   - every keyboard letter of a caption used once.
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <memory>

#include "tests/ui/eventbound.h"
#include "tests/ui/messageboxcloser.h"
#include "ui/declinaisonform.h"
#include "ui/expirynotice.h"
#include "ui/mapdeclinationpart.h"
#include "ui/northspanel.h"
#include "ui/placesearch.h"
#include "ui/translations.h"

namespace {

const QString kShipped = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/WMM.COF");
const QString kLibrary = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models");

// Words a translation may keep as English writes them: names, units and abbreviations
// everywhere, and the words the language spells alike.
const QStringList kSameEverywhere = {
    QStringLiteral("declimap"), QStringLiteral("wmm"),  QStringLiteral("igrf"), QStringLiteral("utm"),
    QStringLiteral("ups"),      QStringLiteral("mgrs"), QStringLiteral("epsg"), QStringLiteral("nt"),
    QStringLiteral("km"),       QStringLiteral("cof"),  QStringLiteral("nga"),  QStringLiteral("nima"),
};
const QHash<QString, QStringList> kSameInLanguage = {
    {QStringLiteral("fr"),
     {QStringLiteral("latitude"), QStringLiteral("longitude"), QStringLiteral("altitude"), QStringLiteral("date"),
      QStringLiteral("zone")}},
    {QStringLiteral("de"), {QStringLiteral("zone")}},
    {QStringLiteral("es"), {}},
};

// Parts of the window other hands are still writing, whose texts are not all through tr()
// yet: a text left English there is reported, not failed. Matched against the text's place.
const QStringList kStillBeingWritten = {};

// One text the window shows, and where: the chain of object names (or class names) from the
// window, and which of the widget's texts.
struct Shown {
    QString where;
    QString text;
};

QString pathOf(const QWidget* widget) {
    QStringList chain;
    for (const QObject* o = widget; o && o != widget->window(); o = o->parent()) {
        const QString name = o->objectName();
        chain.prepend(name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name);
    }
    return chain.join(QLatin1Char('/'));
}

bool shown(const QWidget* widget) {
    return widget->isVisibleTo(widget->window());
}

QString plainText(const QString& text) {
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    return plain.remove(QRegularExpression(QStringLiteral("&(?!&)"))).trimmed();
}

// Every text a user of the window reads: the title, captions and buttons, fields and their
// placeholders, each item of a list, tool tips; in the order the widgets were made.
QList<Shown> textsOf(const QWidget* window) {
    QList<Shown> texts{{QStringLiteral("window title"), window->windowTitle()}};
    const auto add = [&texts](const QWidget* w, const QString& which, const QString& text) {
        const QString plain = plainText(text);
        if (!plain.isEmpty())
            texts << Shown{pathOf(w) + QLatin1Char(' ') + which, plain};
    };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!shown(w))
            continue;
        add(w, QStringLiteral("tool tip"), w->toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(w))
            add(w, QStringLiteral("text"), label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            add(w, QStringLiteral("text"), button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            add(w, QStringLiteral("title"), group->title());
        else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(w, QStringLiteral("item %1").arg(i), combo->itemText(i));
        } else if (const auto* field = qobject_cast<const QLineEdit*>(w)) {
            add(w, QStringLiteral("placeholder"), field->placeholderText());
        } else if (const auto* page = qobject_cast<const QPlainTextEdit*>(w)) {
            add(w, QStringLiteral("text"), page->toPlainText());
        }
    }
    return texts;
}

// The words of a text that a translation should have changed: runs of two letters or more,
// less the names and the words the language writes as English does.
QStringList englishWords(const QString& text, const QString& language) {
    QStringList words;
    const QStringList same = kSameEverywhere + kSameInLanguage.value(language);
    static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured().toLower();
        if (!same.contains(w))
            words << w;
    }
    return words;
}

// The keyboard letters of the window's captions and buttons (the letter after a single &).
QStringList mnemonicsOf(const QWidget* window) {
    QStringList letters;
    static const QRegularExpression mnemonic(QStringLiteral("(?<!&)&([^&\\s])"));
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy())
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->text();
        if (const auto match = mnemonic.match(text); match.hasMatch() && shown(w))
            letters << match.captured(1).toLower() + QStringLiteral(" (") + pathOf(w) + QLatin1Char(')');
    }
    return letters;
}

// The window with more of its texts out: a place near the north magnetic pole at 900 km (the
// cautions), a bearing converted and carried to another date, an old map's declination
// compared, a refusal of the search.
void fillEveryText(DeclinaisonForm& form) {
    form.AltitudeLineEdit->setText(QStringLiteral("900000"));
    form.LongitudeLineEdit->setText(QStringLiteral("-95.88"));
    form.LatitudeLineEdit->setText(QStringLiteral("68.63"));
    auto* panel = form.findChild<NorthsPanel*>();
    panel->BearingLineEdit->setText(QStringLiteral("359.9"));
    panel->NorthComboBox->setCurrentIndex(2);
    panel->MapDeclinationWidget->MapDeclinationLineEdit->setText(QStringLiteral("4\u00b030'W 1985 8'E"));
    QTest::keyClicks(form.findChild<PlaceSearch*>()->field(), QStringLiteral("1,5,2"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void languageOfTheList_data();
    void languageOfTheList();
    void translatorsInstalled();
    void helpersTextsInTheDialogsContext();
    void designedCaptionsUnderEnglish();
    void noTextLeftInEnglish_data();
    void noTextLeftInEnglish();
    void eachKeyboardLetterOnce_data();
    void eachKeyboardLetterOnce();

private:
    [[nodiscard]] std::unique_ptr<DeclinaisonForm> showForm(bool library, bool filled = false);

    QTemporaryDir workDir_;
    QString expected_;   // the language the run's locale must give
    QString installed_;  // the language the translators were installed for
    std::unique_ptr<MessageBoxCloser> boxes_;
    // The English window's texts, taken before the translators are installed.
    QHash<std::pair<bool, bool>, QList<Shown>> english_;  // by (library, filled)
};

void TestTranslations::initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QFile::copy(kShipped, workDir_.filePath(QStringLiteral("WMM.COF"))));
    expected_ = qEnvironmentVariable("DECLIMAP_TEST_LANGUAGE");
    boxes_ = std::make_unique<MessageBoxCloser>();
    // The English windows first: with no translator, tr() gives the source texts.
    for (bool library : {false, true}) {
        for (bool filled : {false, true}) {
            auto form = showForm(library, filled);
            QVERIFY(form);
            english_[{library, filled}] = textsOf(form.get());
        }
    }
    installed_ = ui::installTranslations(*qApp);
}

void TestTranslations::cleanup() {
    boxes_->take();
}

std::unique_ptr<DeclinaisonForm> TestTranslations::showForm(bool library, bool filled) {
    if (!QDir::setCurrent(library ? kLibrary : workDir_.path()))
        return nullptr;
    auto form = std::make_unique<DeclinaisonForm>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get(), kEventBound_ms))
        return nullptr;
    if (filled)
        fillEveryText(*form);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return form;
}

void TestTranslations::languageOfTheList_data() {
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language");
    const auto list = [](const char* text) { return QString::fromLatin1(text).split(QLatin1Char(':')); };
    QTest::newRow("German of Germany") << list("de-DE:de") << QStringLiteral("de");
    QTest::newRow("French of Switzerland") << list("fr-CH:fr") << QStringLiteral("fr");
    QTest::newRow("Spanish of Mexico") << list("es-MX:es-419:es") << QStringLiteral("es");
    QTest::newRow("a locale's name") << list("de_AT.UTF-8") << QStringLiteral("de");
    QTest::newRow("with a modifier") << list("fr_FR@euro") << QStringLiteral("fr");
    QTest::newRow("LANGUAGE=de:fr") << list("de:fr") << QStringLiteral("de");
    QTest::newRow("untranslated first, then Spanish") << list("it-IT:pt:es") << QStringLiteral("es");
    QTest::newRow("English first") << list("en-GB:de-DE") << QString();
    QTest::newRow("English after French") << list("fr-FR:en-US") << QStringLiteral("fr");
    QTest::newRow("C") << list("C") << QString();
    QTest::newRow("C.UTF-8 before German") << list("C.UTF-8:de") << QString();
    QTest::newRow("POSIX") << list("POSIX") << QString();
    QTest::newRow("none translated") << list("it:nl") << QString();
    QTest::newRow("empty") << QStringList() << QString();
}

void TestTranslations::languageOfTheList() {
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);
    QCOMPARE(ui::windowLanguage(uiLanguages), language);
}

// The run's locale gives its language, and with it declimap's texts and Qt's own (the
// buttons of a message box, the calendar's).
void TestTranslations::translatorsInstalled() {
    QCOMPARE(installed_, expected_);
    const QString quit = QCoreApplication::translate("DeclinaisonForm", "&Quit");
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    if (expected_.isEmpty()) {
        QCOMPARE(quit, QStringLiteral("&Quit"));
        QCOMPARE(cancel, QStringLiteral("Cancel"));
        return;
    }
    QVERIFY2(quit != QLatin1String("&Quit"), qPrintable(quit));
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") + expected_ +
                       QStringLiteral(".qm")))
        QSKIP("Qt's own translations are not installed (qt6-translations-l10n)");
    QVERIFY2(cancel != QLatin1String("Cancel"), qPrintable(cancel));
}

// The life-span warning's lines and the details' empty-field notes are asked for in the
// dialog's context from helper classes, whose texts lupdate files under their own names; they
// are translated all the same.
void TestTranslations::helpersTextsInTheDialogsContext() {
    if (expected_.isEmpty())
        QSKIP("the window is English under this locale");
    const QString notice = ui::ExpiryNotice(QCoreApplication::applicationDirPath()).text();
    QVERIFY2(!notice.contains(QLatin1String("Each new World Magnetic Model is public and free to use.")),
             qPrintable(notice));
    QVERIFY2(notice.contains(QCoreApplication::translate("DeclinaisonForm",
                                                         "Each new World Magnetic Model is public and free to use.")),
             qPrintable(notice));
    auto form = showForm(false);
    QVERIFY(form);
    form->LatitudeLineEdit->clear();
    const QString empty = QCoreApplication::translate("DeclinaisonForm", "latitude empty: computed for 0\u00b0");
    QVERIFY2(empty != QLatin1String("latitude empty: computed for 0\u00b0"), qPrintable(empty));
    QTRY_VERIFY2_WITH_TIMEOUT(form->DetailsLabel->text().contains(empty), qPrintable(form->DetailsLabel->text()),
                              kEventBound_ms);
}

// Under C and English the twelve designed children say exactly what the design says.
void TestTranslations::designedCaptionsUnderEnglish() {
    if (!expected_.isEmpty())
        QSKIP("the designed texts are checked under English and C");
    auto form = showForm(false);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Calcul Declination"));
    QCOMPARE(form->QuitPushButton->text(), QStringLiteral("&Quit"));
    QCOMPARE(form->QuitPushButton->shortcut(), QKeySequence(QStringLiteral("Alt+Q")));
    QCOMPARE(form->textLabel1->text(), QStringLiteral("<p align=\"center\">Latitude</p>"));
    QCOMPARE(form->textLabel2->text(), QStringLiteral("<p align=\"center\">Longitude</p>"));
    QCOMPARE(form->textLabel3->text(), QStringLiteral("<p align=\"center\">                       Year</p>"));
    QCOMPARE(form->textLabel5->text(), QStringLiteral("<p align=\"center\">Variation</p>"));
    QCOMPARE(form->textLabel4->text(), QStringLiteral("<p align=\"center\">Altitude</p>"));
    QCOMPARE(form->YearComboBox->currentText(), QStringLiteral("2004"));
}

void TestTranslations::noTextLeftInEnglish_data() {
    QTest::addColumn<bool>("library");
    QTest::addColumn<bool>("filled");
    QTest::newRow("coefficient file, as it opens") << false << false;
    QTest::newRow("coefficient file, every part filled") << false << true;
    QTest::newRow("library, as it opens") << true << false;
    QTest::newRow("library, every part filled") << true << true;
}

// Each text of the translated window against the same text of the English one, widget by
// widget: equal, it may hold only words the language writes alike.
void TestTranslations::noTextLeftInEnglish() {
    if (expected_.isEmpty())
        QSKIP("the window is English under this locale");
    QFETCH(bool, library);
    QFETCH(bool, filled);
    auto form = showForm(library, filled);
    QVERIFY(form);
    const QList<Shown> translated = textsOf(form.get());
    QHash<QString, QString> englishAt;
    for (const Shown& s : english_.value({library, filled}))
        englishAt.insert(s.where, s.text);
    QVERIFY(englishAt.size() > 20);

    QStringList faults, pending;
    int compared = 0;
    for (const Shown& s : translated) {
        const auto english = englishAt.constFind(s.where);
        if (english == englishAt.constEnd())
            continue;
        ++compared;
        if (*english != s.text)
            continue;
        const QStringList words = englishWords(s.text, expected_);
        if (words.isEmpty())
            continue;
        const QString fault =
            QStringLiteral("%1: \"%2\" (%3)").arg(s.where, s.text.left(60), words.join(QLatin1Char(' ')));
        const bool stillBeingWritten = std::any_of(kStillBeingWritten.begin(), kStillBeingWritten.end(),
                                                   [&s](const QString& part) { return s.where.contains(part); });
        (stillBeingWritten ? pending : faults) << fault;
    }
    // Nearly all the English window's texts are found again in the translated one.
    QVERIFY2(compared * 10 >= englishAt.size() * 9,
             qPrintable(QStringLiteral("%1 of %2").arg(compared).arg(englishAt.size())));
    for (const QString& p : pending)
        qInfo("still English, in a part still being written: %s", qPrintable(p));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("left in English:\n") + faults.join(QLatin1Char('\n'))));
}

void TestTranslations::eachKeyboardLetterOnce_data() {
    QTest::addColumn<bool>("library");
    QTest::newRow("coefficient file") << false;
    QTest::newRow("library") << true;
}

// Alt and a caption's letter goes to one control only, in every language.
void TestTranslations::eachKeyboardLetterOnce() {
    QFETCH(bool, library);
    auto form = showForm(library);
    QVERIFY(form);
    const QStringList letters = mnemonicsOf(form.get());
    QVERIFY(letters.size() >= 3);
    QSet<QChar> seen;
    QStringList twice;
    for (const QString& l : letters) {
        if (seen.contains(l.at(0)))
            twice << l;
        seen.insert(l.at(0));
    }
    QVERIFY2(twice.isEmpty(), qPrintable(letters.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestTranslations)
#include "translations_test.moc"

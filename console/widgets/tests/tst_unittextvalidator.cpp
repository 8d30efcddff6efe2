// Text typed for the unit stays within the characters it shows: typographic dashes and quotes become their plain
// forms, and any other character outside the set is refused where it is typed, with a tip saying so, instead of
// reaching the unit as "?".
#include "widgets/unittextvalidator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QToolTip>

using namespace orbanex;

namespace {

// A key carrying one character, as a keyboard layout or an input method delivers it;
// QTest's own key clicks pass only Latin-1.
void typeCharacter(QWidget *field, const QString &character)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
    QCoreApplication::sendEvent(field, &release);
}

} // namespace

class TestUnitTextValidator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void typedTextKeepsToTheUnitsCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refused");

        QTest::newRow("plain text") << "P0101 ok"
                                    << "P0101 ok" << QString();
        QTest::newRow("Latin-1 stays") << "25 \u00B0C \u00E9t\u00E9"
                                       << "25 \u00B0C \u00E9t\u00E9" << QString();
        QTest::newRow("en and em dash") << "a\u2013b\u2014c"
                                        << "a-b-c" << QString();
        QTest::newRow("minus sign") << "\u22125"
                                    << "-5" << QString();
        QTest::newRow("curly quotes") << "\u201Cit\u2019s\u201D"
                                      << "\"it's\"" << QString();
        QTest::newRow("ellipsis") << "wait\u2026"
                                  << "wait..." << QString();
        QTest::newRow("euro sign refused") << "10 \u20AC"
                                           << "10 "
                                           << "\u20AC";
        QTest::newRow("outside the basic plane refused") << "ok\U0001F600"
                                                         << "ok"
                                                         << "\U0001F600";
    }
    void typedTextKeepsToTheUnitsCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, refused);

        QWidget window;
        auto *field = new QLineEdit(&window);
        UnitTextValidator::attachTo(*field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        // Typed one character at a time, as keys arrive.
        for (const char32_t c : typed.toUcs4())
            typeCharacter(field, QString::fromUcs4(&c, 1));
        QCOMPARE(field->text(), shown);
        if (refused.isEmpty()) {
            QVERIFY(!QToolTip::isVisible() || QToolTip::text().isEmpty());
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), UnitTextValidator::refusalText(refused));
            QVERIFY(QToolTip::text().contains(refused));
        }
        QToolTip::hideText();
    }

    // Pasted text takes the plain forms as a whole, and is refused as a whole when it holds
    // a character the unit has not, so nothing is half sent.
    void pastedTextIsMappedOrRefusedWhole()
    {
        QLineEdit field;
        UnitTextValidator::attachTo(field);
        field.insert(QStringLiteral("A\u2013B"));
        QCOMPARE(field.text(), QStringLiteral("A-B"));
        field.insert(QStringLiteral(" \u2013 \u20AC"));
        QCOMPARE(field.text(), QStringLiteral("A-B"));
    }
};

QTEST_MAIN(TestUnitTextValidator)
#include "tst_unittextvalidator.moc"

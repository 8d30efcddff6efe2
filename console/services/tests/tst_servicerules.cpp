// The request rules as the console acts on them: the window each letter opens, the request states and replies a modal
// run reports to the unit, and what a close request shuts.
#include "services/ServiceRules.h"
#include "simunit/UnitStatus.h"

#include <QTest>

using namespace orbanex;

Q_DECLARE_METATYPE(orbanex::RequestSlot)

namespace {

// The message box kinds that run modally: a question (YES/NO), a notice (OK) and a
// source choice (COMPUTER/unit). The other kinds stay on screen without answering.
constexpr int kQuestionKind = 1;
constexpr int kNoticeKind = 2;
constexpr int kSourceChoiceKind = 6;

int kindOf(const RequestRule &rule)
{
    return rule.boxKind ? int(*rule.boxKind) : 0;
}

// Request states the unit reads after a modal run.
constexpr int kDone = 2;
constexpr int kFirstAnswer = 3;
constexpr int kSecondAnswerOrCancelled = 4;

// The console windows open when a close request comes, and what the close does to each.
enum Window { Box = 1, List = 2, Text = 4, Pad = 8 };

int windowsShut(const ClosePlan &plan)
{
    return (plan.destroyMessageBox ? Box : 0) | (plan.cancelListWindow ? List : 0) | (plan.cancelTextWindow ? Text : 0)
           | (plan.destroyTransportPad ? Pad : 0);
}

// One row for each letter that has a rule, found by asking for every byte.
void addKnownLetterRows()
{
    QTest::addColumn<int>("letter");
    for (int letter = 0; letter < 256; ++letter) {
        if (requestRule(letter))
            QTest::addRow("'%c'", letter) << letter;
    }
}

} // namespace

class TestServiceRules : public QObject {
    Q_OBJECT

private slots:
    void lettersOfEachWindowSlot_data()
    {
        QTest::addColumn<RequestSlot>("slot");
        QTest::addColumn<QByteArray>("letters");
        QTest::newRow("message box") << RequestSlot::MessageBox << QByteArray("kpqtwy");
        QTest::newRow("list window") << RequestSlot::ListWindow << QByteArray("l");
        QTest::newRow("text window") << RequestSlot::TextWindow << QByteArray("n");
        QTest::newRow("file dialog") << RequestSlot::FileDialog << QByteArray("os");
        QTest::newRow("transport pad") << RequestSlot::TransportPad << QByteArray("a");
    }
    void lettersOfEachWindowSlot()
    {
        QFETCH(RequestSlot, slot);
        QByteArray found;
        for (int letter = 0; letter < 256; ++letter) {
            const std::optional<RequestRule> rule = requestRule(letter);
            if (rule && rule->slot == slot)
                found.append(char(letter));
        }
        QTEST(found, "letters");
    }

    void unknownLettersGetNoRule_data()
    {
        QTest::addColumn<int>("letter");
        QTest::newRow("close request Z") << int('Z');
        QTest::newRow("upper-case Y") << int('Y');
        QTest::newRow("x") << int('x');
        QTest::newRow("zero") << 0;
        QTest::newRow("255") << 255;
        QTest::newRow("y plus 256") << int('y') + 256;
        QTest::newRow("negative") << -1;
    }
    void unknownLettersGetNoRule()
    {
        QFETCH(int, letter);
        QVERIFY(!requestRule(letter));
    }

    void ruleStatesFollowHowTheWindowRuns_data() { addKnownLetterRows(); }
    void ruleStatesFollowHowTheWindowRuns()
    {
        QFETCH(int, letter);
        const RequestRule rule = *requestRule(letter);
        QCOMPARE(int(rule.letter), letter);
        if (!rule.modal) {
            // A modeless window reports nothing when it ends.
            QVERIFY(!rule.acceptedState);
            QVERIFY(!rule.otherState);
            return;
        }
        // The unit must tell the accepting button from anything else, and read both as answered.
        QVERIFY(rule.acceptedState != rule.otherState);
        simunit::UnitStatus status;
        QVERIFY(rule.acceptedState && rule.otherState);
        for (const RequestState state : {*rule.acceptedState, *rule.otherState}) {
            status.requestState = quint8(state);
            QVERIFY2(status.requestAnswered(), qPrintable(QString::number(int(state))));
        }
        // Escape, closing and the second button all read as the second answer or a cancel;
        // only a box that offers two answers reports its first button as an answer.
        QCOMPARE(int(*rule.otherState), kSecondAnswerOrCancelled);
        const bool twoAnswers = rule.slot == RequestSlot::MessageBox
                                && (kindOf(rule) == kQuestionKind || kindOf(rule) == kSourceChoiceKind);
        QCOMPARE(int(*rule.acceptedState), twoAnswers ? kFirstAnswer : kDone);
    }

    void boxKindMatchesHowTheBoxRuns_data() { addKnownLetterRows(); }
    void boxKindMatchesHowTheBoxRuns()
    {
        QFETCH(int, letter);
        const RequestRule rule = *requestRule(letter);
        if (rule.slot != RequestSlot::MessageBox) {
            QVERIFY(!rule.boxKind);
            return;
        }
        const int kind = kindOf(rule);
        const bool modalKind = kind == kQuestionKind || kind == kNoticeKind || kind == kSourceChoiceKind;
        QCOMPARE(rule.modal, modalKind);
        QVERIFY(kind >= 1 && kind <= 6);
        // No two letters share a kind, so each letter shows its own box.
        for (int other = 0; other < 256; ++other) {
            const std::optional<RequestRule> otherRule = requestRule(other);
            if (other != letter && otherRule && otherRule->slot == RequestSlot::MessageBox)
                QVERIFY2(otherRule->boxKind != rule.boxKind, qPrintable(QString(QChar(other))));
        }
    }

    void closeShutsAnOpenBoxOnlyWhenItWaitsForNoAnswer_data() { addKnownLetterRows(); }
    void closeShutsAnOpenBoxOnlyWhenItWaitsForNoAnswer()
    {
        QFETCH(int, letter);
        const RequestRule rule = *requestRule(letter);
        const bool waitsForNoAnswer = rule.slot == RequestSlot::MessageBox && !rule.modal;
        // The open box also keeps the list and text windows behind it from being cancelled.
        const ClosePlan plan = closePlan(letter, true, true, true, false);
        QCOMPARE(windowsShut(plan), waitsForNoAnswer ? int(Box) : 0);
    }

    void closePlanSituations_data()
    {
        QTest::addColumn<int>("letter");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("shut");
        QTest::newRow("nothing open") << int('a') << 0 << 0;
        QTest::newRow("list window cancelled") << int('l') << int(List) << int(List);
        QTest::newRow("list window before the text window") << int('n') << (List | Text) << int(List);
        QTest::newRow("text window cancelled") << int('n') << int(Text) << int(Text);
        QTest::newRow("transport pad goes with the progress box") << int('p') << (Box | Pad) << (Box | Pad);
        QTest::newRow("transport pad goes beside a question") << int('y') << (Box | Pad) << int(Pad);
        QTest::newRow("transport pad goes beside the list window") << int('l') << (List | Pad) << (List | Pad);
        QTest::newRow("unknown letter keeps the box") << int('Z') << int(Box) << 0;
    }
    void closePlanSituations()
    {
        QFETCH(int, letter);
        QFETCH(int, open);
        const ClosePlan plan =
            closePlan(letter, (open & Box) != 0, (open & List) != 0, (open & Text) != 0, (open & Pad) != 0);
        QTEST(windowsShut(plan), "shut");
    }

    void answerByHowTheWindowEnded_data()
    {
        QTest::addColumn<int>("letter");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("replyKept");
        QTest::newRow("list line chosen") << int('l') << true << kDone << true;
        QTest::newRow("list window cancelled") << int('l') << false << kSecondAnswerOrCancelled << false;
        QTest::newRow("text typed") << int('n') << true << kDone << true;
        QTest::newRow("text window cancelled") << int('n') << false << kSecondAnswerOrCancelled << false;
        QTest::newRow("question YES") << int('y') << true << kFirstAnswer << true;
        QTest::newRow("notice closed") << int('k') << false << kSecondAnswerOrCancelled << false;
    }
    void answerByHowTheWindowEnded()
    {
        QFETCH(int, letter);
        QFETCH(bool, accepted);
        // A cancelled window must not send what was typed or selected before the cancel.
        const RequestAnswer answer = requestAnswer(*requestRule(letter), accepted, TypedText{"typed"});
        QTEST(int(answer.state), "state");
        QTEST(std::holds_alternative<TypedText>(answer.reply), "replyKept");
    }
};

QTEST_GUILESS_MAIN(TestServiceRules)
#include "tst_servicerules.moc"

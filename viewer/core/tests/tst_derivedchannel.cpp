// Protects derived channels: what an expression computes (precedence, functions, channels by both names), where
// it has no value (division by zero, results beyond a float), where and why a bad expression is refused, and
// that the export appends derived columns with empty fields for missing values.
#include "logscope_core/csvexport.h"
#include "logscope_core/derivedchannel.h"
#include "logscope_core/numberformat.h"
#include "samplefixture.h"

#include <QBuffer>
#include <QTest>

#include <cmath>
#include <limits>

using namespace logscope;

namespace {

// Road speed 42, rpm 850, battery 12.345 V, ambient 101.3, manifold 102.5 (kPa/100), coolant -273.2.
const LogSample &sample0()
{
    return kFixtureSamples[0];
}

// Compiles the text and computes it for one sample. An expression that does not compile yields
// infinity, which no table row expects: it is neither NaN nor equal to a finite value, so the row
// fails and the warning tells why.
double evaluate(const QString &text, const LogSample &sample)
{
    const auto compiled = DerivedExpression::compile(text);
    if (const auto *error = std::get_if<ExpressionError>(&compiled)) {
        qWarning() << text << error->text();
        return std::numeric_limits<double>::infinity();
    }
    DerivedEvaluator evaluator(std::get<DerivedExpression>(compiled));
    return evaluator.valueAt(sample);
}

// NaN stands for "no value". It does not compare equal even to itself, so tests look for it with
// std::isnan.
const double kNoValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Accepted and refused input is tested in separate tables. The later tests follow accepted
// expressions through DerivedChannels, the document and the CSV export.
class TstDerivedChannel : public QObject {
    Q_OBJECT

private slots:
    void valueOfExpression_data();
    void valueOfExpression();
    void refusedExpression_data();
    void refusedExpression();
    void deriveArgument_data();
    void deriveArgument();
    void definitionsAreCheckedAndKept();
    void valuesFollowTheLog();
    void exportAppendsDerivedColumns();
    void exportWithoutDerivedIsUnchanged();
};

void TstDerivedChannel::valueOfExpression_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<double>("expected");

    const LogSample &s = sample0();
    const double rpm = s[1];
    // Expressions see engineering units, so the expected values are scaled from the raw sample
    // here: 10130 / 100 is 101.3.
    const double ambient = s[8] / 100.0;
    const double manifold = s[11] / 100.0;
    const double battery = s[3] / 1000.0;
    QTest::newRow("number") << "2.5" << 2.5;
    QTest::newRow("product before sum") << "1 + 2 * 3" << 7.0;
    // Grouping from the right would give 10 - (4 - 3) = 9.
    QTest::newRow("left to right") << "10 - 4 - 3" << 3.0;
    // Grouping from the right would give 24 / (4 / 2) = 12.
    QTest::newRow("division left to right") << "24 / 4 / 2" << 3.0;
    QTest::newRow("parentheses") << "(1 + 2) * 3" << 9.0;
    QTest::newRow("unary minus") << "-2 * -3" << 6.0;
    // Indexes count from 0, so ch1 is the second channel, rpm, and ch0 is road speed.
    QTest::newRow("channel by index") << "ch1" << rpm;
    QTest::newRow("channel in engineering units") << "ch3" << battery;
    // 102.5 - 101.3, about 1.2. The name in braces must use the CSV header's spelling, "mainfold".
    QTest::newRow("channel by column name") << "{mainfold pressure} - {ambient pressure}" << manifold - ambient;
    QTest::newRow("column name in other case") << "{RPM} / 2" << rpm / 2;
    QTest::newRow("column name with blanks inside braces") << "{ rpm }" << rpm;
    QTest::newRow("ratio of channels") << "ch1 / ch0" << rpm / s[0];
    QTest::newRow("abs") << "abs({coolant temp})" << 273.2;
    QTest::newRow("min of three") << "min(ch0, ch1, 7)" << 7.0;
    QTest::newRow("max") << "max(ch0, ch1)" << rpm;
    QTest::newRow("comparison true") << "ch1 > 800" << 1.0;
    QTest::newRow("comparison false") << "ch1 <= 800" << 0.0;
    QTest::newRow("equality") << "ch0 == 42" << 1.0;
    QTest::newRow("if true") << "if(ch1 > 800, ch1, 0)" << rpm;
    QTest::newRow("if false") << "if(ch1 > 900, ch1, -1)" << -1.0;
    // ch2 is -15 in this sample, so the condition holds and the result is 1 / -15, about -0.067.
    QTest::newRow("if whose other branch divides by zero") << "if(ch2 != 0, 1 / ch2, 5)" << 1 / -15.0;
    QTest::newRow("comparison below sum") << "1 + 1 == 2" << 1.0;
    QTest::newRow("division by zero") << "ch1 / 0" << kNoValue;
    // ch18 is 0 in this sample, so the divisor becomes zero through a channel and not through a
    // literal.
    QTest::newRow("division by a zero channel") << "ch1 / ch18" << kNoValue;
    QTest::newRow("zero by zero") << "ch18 / ch18" << kNoValue;
    // The product, 1e60, fits a double but not a float, whose largest value is about 3.4e38.
    // Results are kept as float, so this counts as no value.
    QTest::newRow("beyond a float") << "1e30 * 1e30" << kNoValue;
    QTest::newRow("just inside a float") << "3e38" << 3e38;
}

void TstDerivedChannel::valueOfExpression()
{
    QFETCH(QString, expression);
    QFETCH(double, expected);
    const double value = evaluate(expression, sample0());
    // Rows without a value need their own check; the others use QCOMPARE, which allows doubles a
    // tiny relative difference and so accepts the rounding in results such as 102.5 - 101.3.
    if (std::isnan(expected))
        QVERIFY2(std::isnan(value), qPrintable(QString::number(value)));
    else
        QCOMPARE(value, expected);
}

void TstDerivedChannel::refusedExpression_data()
{
    QTest::addColumn<QString>("expression");
    // Positions count from 0 in the text as typed. When the text ends too early, the position is
    // its length: 5 for "ch1 +".
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("reasonPart");

    QTest::newRow("empty") << "" << qsizetype(0) << "empty";
    QTest::newRow("only blanks") << "   " << qsizetype(3) << "empty";
    QTest::newRow("two operators") << "2 + * 3" << qsizetype(4) << "\"*\" where a value belongs";
    QTest::newRow("ends after operator") << "ch1 +" << qsizetype(5) << "ends";
    QTest::newRow("unclosed parenthesis") << "(1 + 2" << qsizetype(6) << "not closed";
    QTest::newRow("stray closing parenthesis") << "1 + 2)" << qsizetype(5) << "parenthesis";
    QTest::newRow("two values") << "3 4" << qsizetype(2) << "where an operator belongs";
    // A column name counts as a channel only inside braces; bare, it is unknown.
    QTest::newRow("unknown name") << "1 + rpm" << qsizetype(4) << "unknown name \"rpm\"";
    // The last channel is ch21.
    QTest::newRow("channel beyond the last") << "ch22" << qsizetype(0) << "unknown name";
    // An unknown column is reported at the first character of its name, one past the brace.
    QTest::newRow("unknown column") << "{boost} * 2" << qsizetype(1) << "no channel is named \"boost\"";
    QTest::newRow("column after a column") << "{rpm} - {speed}" << qsizetype(9) << "no channel is named";
    QTest::newRow("unclosed brace") << "2 * {rpm" << qsizetype(4) << "\"{\" without its \"}\"";
    // The bare `rpm` would be an unknown name as well, but the brace error is the one reported.
    QTest::newRow("closing brace alone") << "rpm}" << qsizetype(3) << "\"}\" without its \"{\"";
    // The braced name takes 19 characters, so "+" stands at 20 and "*" at 22. The position must
    // not shift if the name is turned into something shorter before parsing.
    QTest::newRow("error after a column name counts typed characters")
        << "{mainfold pressure} + * 1" << qsizetype(22) << "where a value belongs";
    QTest::newRow("list of values") << "1, 2" << qsizetype(1) << "comma";
    // A wrong number of arguments is reported at the closing parenthesis, here character 7 counted
    // from 0, and not at the function's name.
    QTest::newRow("too few arguments for if") << "if(1, 2)" << qsizetype(7) << "too few arguments for \"if\"";
    QTest::newRow("too many arguments for abs") << "abs(1, 2)" << qsizetype(8) << "too many arguments for \"abs\"";
    QTest::newRow("character outside the language") << "ch1 × 2" << qsizetype(4) << "no meaning";
}

void TstDerivedChannel::refusedExpression()
{
    QFETCH(QString, expression);
    QFETCH(qsizetype, position);
    QFETCH(QString, reasonPart);
    const auto compiled = DerivedExpression::compile(expression);
    const auto *error = std::get_if<ExpressionError>(&compiled);
    QVERIFY(error);
    QVERIFY2(error->reason.contains(reasonPart), qPrintable(error->reason));
    QCOMPARE(error->position, position);
    // The message for the user counts from 1, the stored position from 0, so position 4 reads "at
    // character 5".
    QVERIFY(error->text().startsWith(QStringLiteral("at character %1: ").arg(position + 1)));
}

void TstDerivedChannel::deriveArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("name");   // empty when refused
    QTest::addColumn<QString>("reason"); // part of the refusal

    QTest::newRow("name and expression") << "boost={mainfold pressure}-{ambient pressure}"
                                         << "boost"
                                         << "";
    // The argument is split at its first equals sign, so the one in ">=" stays in the expression.
    QTest::newRow("comparison in the expression") << "fast=ch0>=100"
                                                  << "fast"
                                                  << "";
    // Blanks around the name are cut off, those inside it are kept.
    QTest::newRow("blanks around the name") << " per rev = ch9/ch1"
                                            << "per rev"
                                            << "";
    QTest::newRow("no equals sign") << "boost"
                                    << ""
                                    << "NAME=EXPRESSION";
    QTest::newRow("empty name") << "=ch1"
                                << ""
                                << "empty";
    QTest::newRow("name of a log column") << "rpm=ch1*2"
                                          << ""
                                          << "column of the log";
    // A semicolon separates the CSV's fields, so a name holding one would break the header into an
    // extra column.
    QTest::newRow("semicolon in the name") << "a;b=1"
                                           << ""
                                           << "\";\"";
    // The position counts within the expression "1+", not the whole argument: its end is position
    // 2, shown as character 3.
    QTest::newRow("bad expression") << "x=1+"
                                    << ""
                                    << "at character 3";
}

void TstDerivedChannel::deriveArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const auto parsed = parseDeriveArgument(argument);
    // The parse result holds either a refusal text or a definition, and get_if returns null for
    // the alternative that is not held. An empty expected name marks the rows that must be
    // refused.
    if (name.isEmpty()) {
        const auto *refusal = std::get_if<QString>(&parsed);
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(reason), qPrintable(*refusal));
    } else {
        const auto *definition = std::get_if<DerivedDefinition>(&parsed);
        QVERIFY(definition);
        QCOMPARE(definition->name, name);
    }
}

void TstDerivedChannel::definitionsAreCheckedAndKept()
{
    const std::vector<LogSample> samples(kFixtureSamples.begin(), kFixtureSamples.end());
    DerivedChannels channels;
    // add() returns the refusal, if there is one, so `!` means that the channel was accepted.
    QVERIFY(!channels.add({"boost", "bar", 0, 2, "{mainfold pressure}-{ambient pressure}"}, samples));
    QVERIFY(!channels.add({"double rpm", "", 0, 0, "ch1*2"}, samples));

    // A taken name and a bad expression are refused and change nothing.
    QVERIFY(channels.add({"boost", "", 0, 0, "1"}, samples));
    const auto refusal = channels.add({"x", "", 0, 0, "ch1 +"}, samples);
    QVERIFY(refusal && refusal->contains(QLatin1String("at character 6")));
    QCOMPARE(channels.size(), 2);

    // A channel may keep its own name when it is changed.
    QVERIFY(!channels.replace(0, {"boost", "kPa", 0, 0, "({mainfold pressure}-{ambient pressure})*100"}, samples));
    // Index 1 may not take "boost", because index 0 holds that name.
    QVERIFY(channels.replace(1, {"boost", "", 0, 0, "1"}, samples));
    QCOMPARE(channels.at(0).definition.unit, QStringLiteral("kPa"));
    // (102.5 - 101.3) * 100 is 120 except for a tiny double rounding error, which disappears when
    // the value is stored as float.
    QCOMPARE(channels.at(0).values.at(0), float((10250 - 10130) / 100.0 * 100));

    // Without a range of its own (equal ends) a channel spans its values; a reversed range is kept as given.
    QCOMPARE(channels.at(1).range, (DerivedRange{-65536, 1700}));
    QVERIFY(!channels.replace(1, {"double rpm", "", 4000, 0, "ch1*2"}, samples));
    QCOMPARE(channels.at(1).range, (DerivedRange{4000, 0}));
    channels.remove(0);
    QCOMPARE(channels.size(), 1);
    // Removing index 0 moves the following channel down, so an index held from before no longer
    // names the same channel.
    QCOMPARE(channels.at(0).definition.name, QStringLiteral("double rpm"));
}

void TstDerivedChannel::valuesFollowTheLog()
{
    CLogscopeDoc doc;
    // The channel is added while the document has no log; adopting one must compute its values.
    // The reference to them is taken only after adopt().
    QVERIFY(!doc.addDerived({"speed per rpm", "", 0, 0, "ch0 / ch1"}));
    doc.adopt(fixtureLog(), QStringLiteral("run.fu1"));
    const std::vector<float> &values = doc.derived().at(0).values;
    QCOMPARE(values.size(), size_t(3));
    QCOMPARE(values[0], float(42.0 / 850.0));
    QVERIFY(std::isnan(values[1])); // 0 / 0
    QCOMPARE(values[2], float(255.0 / -32768.0));
}

void TstDerivedChannel::exportAppendsDerivedColumns()
{
    CLogscopeDoc doc;
    doc.adopt(fixtureLog(), QStringLiteral("run.fu1"));
    QVERIFY(!doc.addDerived({"boost", "", 0, 0, "{mainfold pressure} - {ambient pressure}"}));
    QVERIFY(!doc.addDerived({"rpm per speed", "", 0, 0, "ch1 / ch0"}));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    NumberFormat format;
    // Derived columns are written when they are passed in; the call does not take them from the
    // document by itself.
    QVERIFY(writeCsv(buffer, doc, format, nullptr, doc.derived().columns()));
    const QList<QByteArray> lines = bytes.split('\n');
    // split() also returns the empty piece after the final line feed, hence 5 pieces for 4 lines.
    QCOMPARE(lines.size(), 5); // header, three samples, nothing after the last line feed
    QVERIFY(lines[0].endsWith(";PWR balance 5;boost;rpm per speed;"));
    // 102.5 - 101.3 = 1.2 and 850 / 42 = 20.238095, padded to ten characters like the log's own
    // scaled fields.
    QVERIFY2(lines[1].endsWith(";-32768;  1.200000; 20.238095;"), lines[1].constData());
    // Sample 1 is all zeros: 0 - 0 has a value, 0 / 0 has none.
    QVERIFY2(lines[2].endsWith(";0;  0.000000;;"), lines[2].constData());
    // 0.01 - (-1.00) = 1.01, and -32768 / 255 = -128.501961. The expression uses the signed rpm,
    // although the rpm column of the same line prints it widened to 4294934528.
    QVERIFY2(lines[3].endsWith(";0;  1.010000;-128.501961;"), lines[3].constData());
}

void TstDerivedChannel::exportWithoutDerivedIsUnchanged()
{
    CLogscopeDoc doc;
    doc.adopt(fixtureLog(), QStringLiteral("run.fu1"));
    QByteArray plain;
    QBuffer plainBuffer(&plain);
    plainBuffer.open(QIODevice::WriteOnly);
    // Both exports share this format, so the second starts with whatever separator the first one
    // left.
    NumberFormat format;
    QVERIFY(writeCsv(plainBuffer, doc, format, nullptr));
    QByteArray withEmptyList;
    QBuffer listBuffer(&withEmptyList);
    listBuffer.open(QIODevice::WriteOnly);
    QVERIFY(writeCsv(listBuffer, doc, format, nullptr, doc.derived().columns()));
    QCOMPARE(withEmptyList, plain);
    // The header must also equal csvHeader(), line feed included, so no derived name has slipped
    // in.
    QCOMPARE(plain.left(plain.indexOf('\n') + 1), csvHeader());
}

QTEST_GUILESS_MAIN(TstDerivedChannel)
#include "tst_derivedchannel.moc"

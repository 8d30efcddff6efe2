#pragma once

#include "logscope_core/channeltable.h"
#include "logscope_core/logsample.h"

#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace logscope {

// Why an expression was refused: the character (counted from 0 in the text as
// typed) where reading it failed, and the reason in words.
struct ExpressionError {
    qsizetype position = 0;
    QString reason;

    // "at character N: reason", counting characters from 1 as a reader does.
    QString text() const;
    friend bool operator==(const ExpressionError &, const ExpressionError &) = default;
};

// An expression over the channels of one log, in engineering units: numbers,
// + - * /, parentheses, abs, min, max, comparisons, if(cond, a, b) and the
// channels named {CSV column name} or ch0 ... ch21. The braces are turned into
// the ch names before the evaluator reads the text, so both spellings are one
// variable.
class DerivedExpression {
public:
    static std::variant<DerivedExpression, ExpressionError> compile(QStringView text);

    const QString &text() const { return m_text; }
    bool usesChannel(int channel) const { return m_uses.at(channel); }

private:
    QString m_text;          // as typed
    std::string m_evaluated; // the braces replaced by ch names
    std::array<bool, kChannelCount> m_uses{};

    friend class DerivedEvaluator;
};

// Evaluates one expression sample by sample. Division by zero and results
// beyond the range a float holds give no value (NaN); nothing else is NaN.
// Not shared between threads: each keeps its own.
class DerivedEvaluator {
public:
    explicit DerivedEvaluator(const DerivedExpression &expression);
    ~DerivedEvaluator();
    DerivedEvaluator(const DerivedEvaluator &) = delete;
    DerivedEvaluator &operator=(const DerivedEvaluator &) = delete;

    double valueAt(const LogSample &sample);

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;

    friend class DerivedExpression; // checks an expression with the same parser
};

// A value of an expression, or none.
inline bool hasValue(double value)
{
    return value == value;
}

// The range a derived channel is drawn over, in its engineering units.
struct DerivedRange {
    double low = 0;
    double high = 1;
    friend bool operator==(const DerivedRange &, const DerivedRange &) = default;
};

// What the user defines: the channel's name (its CSV column), unit, plotting
// range in its engineering units and expression. A range whose ends are equal
// (as both 0 are, unless given) spans the channel's values instead; a low end
// above the high one draws the curve upside down, as for the log's channels.
struct DerivedDefinition {
    QString name;
    QString unit;
    double low = 0;
    double high = 0;
    QString expression;

    bool spansItsValues() const { return low == high; }
    friend bool operator==(const DerivedDefinition &, const DerivedDefinition &) = default;
};

// Why a name cannot be a column name (empty, a ';' or a line break, or the
// name of one of the log's columns or of another derived channel); nothing
// when it can.
std::optional<QString> derivedNameRefusal(QStringView name, std::span<const QString> otherNames);

// Reads "NAME=EXPR" as the command line gives a derived channel; the error
// names the argument and the reason.
std::variant<DerivedDefinition, QString> parseDeriveArgument(QStringView argument);

// A column of the CSV export computed from the samples.
struct DerivedColumn {
    QString name;
    DerivedExpression expression;
};

// The columns of definitions already checked (parseDeriveArgument(),
// DerivedChannels); a definition whose expression does not compile is left out.
std::vector<DerivedColumn> derivedColumns(std::span<const DerivedDefinition> definitions);

// A checked definition with its values over one log: one float a sample, NaN
// where the expression has no value.
struct DerivedChannel {
    DerivedDefinition definition;
    DerivedExpression expression;
    std::vector<float> values;
    DerivedRange range; // the definition's, or the span of the values
    bool visible = true;
};

// The colour derived channel `index` is drawn in: light colours that none of
// the log's channels starts with, each readable on the black ground.
Rgb derivedColour(int index);

// A derived value as the legend and the values panel show it: three decimals
// with the program's separator, and the unit; "no value" where there is none.
QString derivedValueText(double value, const QString &unit, const QByteArray &decimalPoint);

// The expression's value at every sample, NaN for none.
std::vector<float> computeDerived(const DerivedExpression &expression, std::span<const LogSample> samples);

// The derived channels of one log, in definition order. Each definition is
// checked when it comes in; a refused one changes nothing.
class DerivedChannels {
public:
    int size() const { return int(m_channels.size()); }
    bool empty() const { return m_channels.empty(); }
    const DerivedChannel &at(int index) const { return m_channels.at(size_t(index)); }
    std::vector<DerivedDefinition> definitions() const;
    std::vector<DerivedColumn> columns() const;

    // Checks `definition` and appends it with its values over `samples`;
    // returns the reason when refused.
    std::optional<QString> add(const DerivedDefinition &definition, std::span<const LogSample> samples);
    // The same for the channel at `index`, whose own name does not count as taken.
    std::optional<QString> replace(int index, const DerivedDefinition &definition, std::span<const LogSample> samples);
    void remove(int index);
    void setVisible(int index, bool visible) { m_channels.at(size_t(index)).visible = visible; }
    int visibleCount() const;
    // The values again, over another log's samples.
    void recompute(std::span<const LogSample> samples);

private:
    std::variant<DerivedChannel, QString> check(const DerivedDefinition &definition, int replacing,
                                                std::span<const LogSample> samples) const;

    std::vector<DerivedChannel> m_channels;
};

} // namespace logscope

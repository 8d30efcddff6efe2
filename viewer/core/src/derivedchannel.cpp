/*
 * Compiles formulas over the log's channels and evaluates them sample by sample with muParser.
 * compile translates the typed text into names that the parser knows, tries it once and records
 * the channels it reads; a DerivedEvaluator then builds its own parser from the translated text.
 * DerivedChannels holds a list of such formulas with their computed values, and both add and
 * replace pass through check before they change the list. A result that cannot be shown is NaN
 * throughout, which hasValue filters out.
 */
#include "logscope_core/derivedchannel.h"

#include "logscope_core/channeltable.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace logscope {

namespace {

// Computed values are stored as float, so a larger double could not be kept; valueAt turns it into
// no value.
constexpr double kLargestValue = std::numeric_limits<float>::max();

double choose(double condition, double whenTrue, double whenFalse)
{
    // Both branches have already been evaluated as arguments by the time this runs. A NaN
    // condition compares unequal to 0 and so picks whenTrue.
    return condition != 0 ? whenTrue : whenFalse;
}

std::string channelVariable(int channel)
{
    return "ch" + std::to_string(channel);
}

// The channel whose CSV column is `name`: the exact spelling first, then
// regardless of letter case.
std::optional<int> channelNamed(QStringView name)
{
    // Case is the outer loop, so an exact match in a later row wins over a loose match in an
    // earlier one.
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (int k = 0; k < kChannelCount; ++k)
            if (name.compare(QLatin1StringView(channelInfo(k).csvName), sensitivity) == 0)
                return k;
    return std::nullopt;
}

// The text the evaluator reads, and for each of its characters the one it
// came from in the typed text, so that an error points at what was typed.
struct Translation {
    std::string text;
    std::vector<qsizetype> origin;

    void append(const std::string &part, qsizetype from)
    {
        text += part;
        // Every character of a replacement points at the same typed position: "{rpm}" typed at
        // position 4 becomes "ch1" with the origins 4, 4, 4. The two members must stay equally
        // long.
        origin.insert(origin.end(), part.size(), from);
    }
};

std::variant<Translation, ExpressionError> translate(QStringView typed)
{
    Translation out;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c == u'{') {
            const qsizetype close = typed.indexOf(u'}', i + 1);
            if (close < 0)
                return ExpressionError{i, QStringLiteral("\"{\" without its \"}\"")};
            const QStringView name = typed.sliced(i + 1, close - i - 1).trimmed();
            const std::optional<int> channel = channelNamed(name);
            if (!channel)
                return ExpressionError{i + 1, QStringLiteral("no channel is named \"%1\"").arg(name)};
            out.append(channelVariable(*channel), i);
            // Goes on after the closing brace, so the branch below sees only a "}" that no "{" has
            // claimed.
            i = close;
        } else if (c == u'}') {
            return ExpressionError{i, QStringLiteral("\"}\" without its \"{\"")};
        } else if (c.unicode() >= 0x80 || (c.unicode() < 0x20 && c != u'\t')) {
            return ExpressionError{i, QStringLiteral("the character \"%1\" has no meaning here").arg(c)};
        } else {
            // Only characters below 0x80 get this far, so each fits one char and gives one byte of
            // text.
            out.append(std::string(1, char(c.unicode())), i);
        }
    }
    return out;
}

// The first comma outside every parenthesis, which would make the expression
// a list of values.
std::optional<size_t> outerComma(const std::string &text)
{
    // Commas between a function's arguments sit at depth 1 or more. In "max(1,2),3" the comma at
    // index 5 is passed over and the one at index 8 is reported. Unbalanced parentheses are left
    // for the parser to report.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
        else if (text[i] == ',' && depth == 0)
            return i;
    }
    return std::nullopt;
}

QString reasonFor(const mu::ParserError &error)
{
    const QString token = QString::fromStdString(error.GetToken());
    // The texts are fragments without a capital or full stop, because ExpressionError::text puts
    // the position in front of them.
    switch (error.GetCode()) {
    case mu::ecUNEXPECTED_OPERATOR:
        return QStringLiteral("\"%1\" where a value belongs").arg(token);
    case mu::ecUNASSIGNABLE_TOKEN:
        return QStringLiteral("unknown name \"%1\"; a channel is ch0 to ch21 or {its CSV column}").arg(token);
    case mu::ecUNEXPECTED_EOF:
        return QStringLiteral("the expression ends where a value belongs");
    case mu::ecUNEXPECTED_ARG_SEP:
        return QStringLiteral("a comma outside a function's parentheses");
    case mu::ecUNEXPECTED_ARG:
    case mu::ecUNEXPECTED_VAL:
    case mu::ecUNEXPECTED_VAR:
        return QStringLiteral("\"%1\" where an operator belongs").arg(token);
    case mu::ecUNEXPECTED_FUN:
        return QStringLiteral("the function \"%1\" where an operator belongs").arg(token);
    case mu::ecUNEXPECTED_PARENS:
        return QStringLiteral("a parenthesis out of place");
    case mu::ecMISSING_PARENS:
        return QStringLiteral("a parenthesis is not closed");
    case mu::ecTOO_MANY_PARAMS:
        return QStringLiteral("too many arguments for \"%1\"").arg(token);
    case mu::ecTOO_FEW_PARAMS:
        return QStringLiteral("too few arguments for \"%1\"").arg(token);
    case mu::ecEMPTY_EXPRESSION:
        return QStringLiteral("the expression is empty");
    case mu::ecMISSING_ELSE_CLAUSE:
        return QStringLiteral("\"?\" without its \":\"");
    case mu::ecMISPLACED_COLON:
    case mu::ecUNEXPECTED_CONDITIONAL:
        return QStringLiteral("\":\" without its \"?\"");
    case mu::ecEXPRESSION_TOO_LONG:
        return QStringLiteral("the expression is too long");
    default:
        return QStringLiteral("not a valid expression");
    }
}

} // namespace

// The parser keeps the addresses of the engineering elements, so the object must stay where it was
// built; DerivedEvaluator holds it by pointer.
struct DerivedEvaluator::Parser {
    mu::Parser parser;
    // The formula's inputs. Eval reads the current contents, so writing here is how a sample
    // reaches the expression.
    std::array<double, kChannelCount> engineering{};
    std::vector<int> used; // the channels the expression reads

    explicit Parser(const std::string &text)
    {
        for (int k = 0; k < kChannelCount; ++k)
            parser.DefineVar(channelVariable(k), &engineering[size_t(k)]);
        parser.DefineFun("if", choose);
        // The text is not parsed yet; syntax errors come out of the first Eval.
        parser.SetExpr(text);
    }
};

QString ExpressionError::text() const
{
    // Positions count from 0 inside the code and from 1 for the user.
    return QStringLiteral("at character %1: %2").arg(position + 1).arg(reason);
}

std::variant<DerivedExpression, ExpressionError> DerivedExpression::compile(QStringView text)
{
    auto translated = translate(text);
    if (auto *error = std::get_if<ExpressionError>(&translated))
        return *error;
    const Translation &translation = std::get<Translation>(translated);
    // Maps a position in the translated text back to the typed one. A position outside the text,
    // as when the expression ends too early, points just past the last typed character.
    auto originOf = [&](int position) {
        return position >= 0 && size_t(position) < translation.origin.size() ? translation.origin[size_t(position)]
                                                                             : text.size();
    };
    // Checked before the parser runs, because muParser accepts a list of values and would return
    // the last one.
    if (const auto comma = outerComma(translation.text))
        return ExpressionError{originOf(int(*comma)), QStringLiteral("a comma outside a function's parentheses")};

    DerivedExpression expression;
    expression.m_text = text.toString();
    expression.m_evaluated = translation.text;
    try {
        DerivedEvaluator::Parser checked(translation.text);
        // The result is dropped; the call is there to make the parser read the whole text, with
        // every channel at 0.
        checked.parser.Eval();
        // Each variable is a pointer into engineering, so its distance from the start is the
        // channel number: ch12 lies 12 elements in.
        for (const auto &[name, variable] : checked.parser.GetUsedVar())
            expression.m_uses.at(size_t(variable - checked.engineering.data())) = true;
    } catch (const mu::ParserError &error) {
        return ExpressionError{originOf(error.GetPos()), reasonFor(error)};
    }
    return expression;
}

DerivedEvaluator::DerivedEvaluator(const DerivedExpression &expression)
    : m_parser(std::make_unique<Parser>(expression.m_evaluated))
{
    // Turns the flags into a short list, so that valueAt visits only the channels that the
    // expression reads.
    for (int k = 0; k < kChannelCount; ++k)
        if (expression.usesChannel(k))
            m_parser->used.push_back(k);
}

// Defined here because destroying the unique_ptr needs the complete Parser type.
DerivedEvaluator::~DerivedEvaluator() = default;

// Writes into the evaluator's own state, so one evaluator must not be used by two threads at once.
double DerivedEvaluator::valueAt(const LogSample &sample)
{
    // Channels that the expression does not read keep their 0. Raw values are divided into
    // engineering units first: 13800 with a divisor of 1000 enters the formula as 13.8.
    for (int k : m_parser->used)
        m_parser->engineering[size_t(k)] = double(sample.values[size_t(k)]) / channelInfo(k).divisor;
    const double value = m_parser->parser.Eval();
    return std::isfinite(value) && std::abs(value) <= kLargestValue ? value : std::numeric_limits<double>::quiet_NaN();
}

std::optional<QString> derivedNameRefusal(QStringView name, std::span<const QString> otherNames)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("the name is empty");
    // The CSV header writes names without quoting, so these characters would break its columns or
    // lines.
    if (name.contains(u';') || name.contains(u'\n') || name.contains(u'\r'))
        return QStringLiteral("a name holds no \";\" and no line break");
    // This comparison respects letter case, so "RPM" is accepted although "rpm" is a column.
    for (const ChannelInfo &channel : channelTable())
        if (name == QLatin1StringView(channel.csvName))
            return QStringLiteral("\"%1\" is a column of the log").arg(name);
    if (std::find(otherNames.begin(), otherNames.end(), name) != otherNames.end())
        return QStringLiteral("another derived channel is named \"%1\"").arg(name);
    return std::nullopt;
}

std::variant<DerivedDefinition, QString> parseDeriveArgument(QStringView argument)
{
    // Only the first "=" separates, so the expression may hold comparisons: "hot=ch12>=90" gives
    // the name "hot" and the expression "ch12>=90".
    const qsizetype equals = argument.indexOf(u'=');
    if (equals < 0)
        return QStringLiteral("--derive \"%1\": give NAME=EXPRESSION").arg(argument);
    DerivedDefinition definition;
    definition.name = argument.first(equals).trimmed().toString();
    definition.expression = argument.sliced(equals + 1).toString();
    if (const auto refusal = derivedNameRefusal(definition.name, {}))
        return QStringLiteral("--derive \"%1\": %2").arg(argument, *refusal);
    const auto compiled = DerivedExpression::compile(definition.expression);
    if (const auto *error = std::get_if<ExpressionError>(&compiled))
        return QStringLiteral("--derive \"%1\": expression %2").arg(argument, error->text());
    return definition;
}

std::vector<DerivedColumn> derivedColumns(std::span<const DerivedDefinition> definitions)
{
    std::vector<DerivedColumn> columns;
    for (const DerivedDefinition &definition : definitions) {
        auto compiled = DerivedExpression::compile(definition.expression);
        // A definition that does not compile is left out without a message, so the result may be
        // shorter than the input and its indexes need not match.
        if (auto *expression = std::get_if<DerivedExpression>(&compiled))
            columns.push_back({definition.name, std::move(*expression)});
    }
    return columns;
}

std::vector<float> computeDerived(const DerivedExpression &expression, std::span<const LogSample> samples)
{
    std::vector<float> values(samples.size());
    DerivedEvaluator evaluator(expression);
    // A sample without a value is stored as NaN, so index i of the result belongs to sample i.
    for (size_t i = 0; i < samples.size(); ++i)
        values[i] = float(evaluator.valueAt(samples[i]));
    return values;
}

namespace {

DerivedRange spanOf(const std::vector<float> &values)
{
    // Starts inverted, so the first real value replaces both ends. If low is still above high
    // afterwards, there was no value at all.
    float low = std::numeric_limits<float>::infinity();
    float high = -low;
    for (float value : values) {
        if (hasValue(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    if (low > high)
        return {0, 1};
    // A constant would give a range of no height, so it is widened by 1 on each side: 5 gives 4 to
    // 6.
    if (low == high)
        return {double(low) - 1, double(high) + 1};
    return {low, high};
}

DerivedRange rangeOf(const DerivedDefinition &definition, const std::vector<float> &values)
{
    return definition.spansItsValues() ? spanOf(values) : DerivedRange{definition.low, definition.high};
}
} // namespace

Rgb derivedColour(int index)
{
    static constexpr std::array<Rgb, 6> kColours{{
        {255, 200, 64},
        {96, 255, 176},
        {255, 144, 208},
        {176, 208, 255},
        {224, 224, 96},
        {255, 160, 96},
    }};
    // Colours repeat after six, so index 7 looks like index 1.
    return kColours[size_t(index) % kColours.size()];
}

QString derivedValueText(double value, const QString &unit, const QByteArray &decimalPoint)
{
    if (!hasValue(value))
        return QStringLiteral("no value");
    // QString::number uses "." in every locale, so the user's separator is put in afterwards. With
    // a comma and the unit "bar", 1.5 becomes "1,500 bar".
    QString text = QString::number(value, 'f', 3);
    if (decimalPoint != ".")
        text.replace(u'.', QString::fromUtf8(decimalPoint));
    return unit.isEmpty() ? text : text + u' ' + unit;
}

int DerivedChannels::visibleCount() const
{
    return int(std::count_if(m_channels.begin(), m_channels.end(), [](const DerivedChannel &c) { return c.visible; }));
}

std::vector<DerivedDefinition> DerivedChannels::definitions() const
{
    std::vector<DerivedDefinition> out;
    for (const DerivedChannel &channel : m_channels)
        out.push_back(channel.definition);
    return out;
}

// Hidden channels are included, in list order.
std::vector<DerivedColumn> DerivedChannels::columns() const
{
    std::vector<DerivedColumn> out;
    for (const DerivedChannel &channel : m_channels)
        out.push_back({channel.definition.name, channel.expression});
    return out;
}

std::variant<DerivedChannel, QString> DerivedChannels::check(const DerivedDefinition &definition, int replacing,
                                                             std::span<const LogSample> samples) const
{
    std::vector<QString> taken;
    // The channel being replaced does not count, so an edit may keep its name. add passes -1,
    // which leaves out none.
    for (int i = 0; i < size(); ++i)
        if (i != replacing)
            taken.push_back(m_channels[size_t(i)].definition.name);
    if (const auto refusal = derivedNameRefusal(definition.name, taken))
        return *refusal;
    // Both ends are checked even when the range is to be taken from the values.
    if (!std::isfinite(definition.low) || !std::isfinite(definition.high))
        return QStringLiteral("the range's ends must be numbers");
    auto compiled = DerivedExpression::compile(definition.expression);
    if (const auto *error = std::get_if<ExpressionError>(&compiled))
        return QStringLiteral("expression %1").arg(error->text());
    // The result is built apart from the list, so a refusal at any point above leaves the stored
    // channels as they were.
    DerivedChannel channel{definition, std::get<DerivedExpression>(std::move(compiled)), {}, {}};
    channel.values = computeDerived(channel.expression, samples);
    channel.range = rangeOf(definition, channel.values);
    return channel;
}

std::optional<QString> DerivedChannels::add(const DerivedDefinition &definition, std::span<const LogSample> samples)
{
    auto checked = check(definition, -1, samples);
    if (auto *refusal = std::get_if<QString>(&checked))
        return *refusal;
    m_channels.push_back(std::get<DerivedChannel>(std::move(checked)));
    return std::nullopt;
}

std::optional<QString> DerivedChannels::replace(int index, const DerivedDefinition &definition,
                                                std::span<const LogSample> samples)
{
    auto checked = check(definition, index, samples);
    if (auto *refusal = std::get_if<QString>(&checked))
        return *refusal;
    DerivedChannel &channel = m_channels.at(size_t(index));
    // check builds a new channel that knows nothing of the old one's visibility, so it is carried
    // across the assignment.
    const bool visible = channel.visible;
    channel = std::get<DerivedChannel>(std::move(checked));
    channel.visible = visible;
    return std::nullopt;
}

void DerivedChannels::remove(int index)
{
    // The index must be valid; the channels behind it move down by one.
    m_channels.erase(m_channels.begin() + index);
}

void DerivedChannels::recompute(std::span<const LogSample> samples)
{
    // For samples that have changed while the definitions have not. The compiled expressions are
    // used again, and a range that follows its values is worked out anew.
    for (DerivedChannel &channel : m_channels) {
        channel.values = computeDerived(channel.expression, samples);
        channel.range = rangeOf(channel.definition, channel.values);
    }
}

} // namespace logscope

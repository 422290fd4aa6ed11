// Per-value costs of the parsers that run for every date or number value of
// a copy, and of the column detection that runs once per item.
#include "core/formats/UDateFormatDetector.h"
#include "core/formats/UDateFormatParser.h"
#include "core/formats/UNumberFormatParser.h"

#include <benchmark/benchmark.h>

namespace {

const QStringList kValues{
    QStringLiteral("2024-03-15"),                 // an early row
    QStringLiteral("2024-03-15 10:30:00.123456"), // a middle row
    QStringLiteral("45000.25"),                   // the last row
    QStringLiteral("not a date at all"),          // every row fails
};

void BM_Detect(benchmark::State& state)
{
    const TDateFormatDetector detector;
    const QString value = kValues[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(detector.Detect(value));
}
BENCHMARK(BM_Detect)->DenseRange(0, 3);

// A fixed format, an Excel serial, and detection of every value.
const struct {
    const char* Value;
    const char* Format;
} kParseCases[] = {
    {"2024-03-15 10:30:00", "yyyy-mm-dd hh24:mi:ss"},
    {"45000.25", "Excel DateTime"},
    {"2024-03-15T10:30:00.123Z", "detect per record"},
};

void BM_ParseDate(benchmark::State& state)
{
    const auto parser = TDateFormatParser::New();
    const QString value = QString::fromLatin1(kParseCases[state.range(0)].Value);
    const QString format = QString::fromLatin1(kParseCases[state.range(0)].Format);
    for (auto _ : state)
        benchmark::DoNotOptimize(parser->ParseDate(value, format));
}
BENCHMARK(BM_ParseDate)->DenseRange(0, 2);

void BM_NewParser(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TDateFormatParser::New());
}
BENCHMARK(BM_NewParser);

void BM_NumberNormalize(benchmark::State& state)
{
    const TNumberFormatParser parser(u'.');
    const QString value = QStringLiteral("1.234,56");
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.Normalize(value, parser.Detect(value), TNumberFormatParser::DBTarget));
}
BENCHMARK(BM_NumberNormalize);

} // namespace

/*
 * Reads every catalogue image once, at construction, and answers all later questions from the
 * stored results. The constructor puts variant images and then main images through one shared
 * check, which leaves either the bytes or a problem sentence for each. state() combines an entry's
 * variant result with that of the main image its name refers to, and availability, the counts and
 * buildMap() all rest on it. Images changed on disk afterwards are not noticed; that takes a new
 * object.
 */
#include "mapforge_core/CatalogueImages.h"

#include "mapforge_core/ImageCheck.h"
#include "mapforge_core/SyntheticMark.h"

#include <QStringList>

namespace mapforge {

CatalogueImages::CatalogueImages(const ImageSource &source)
{
    // Variant and main images go through the same steps, so whatever differs between them is
    // passed in. Each early return leaves bytes empty and synthetic false.
    const auto check = [&source](CheckedImage &checked, const QString &what, const char *name, qint64 expectedSize,
                                 auto sizeProblemOf, auto problemOf, auto isSynthetic) {
        const std::optional<SourcedImage> image = source.image(QString::fromLatin1(name), expectedSize);
        if (!image) {
            checked.missing = true;
            checked.problem =
                QStringLiteral("The %1 \"%2\" is missing from %3.").arg(what, QLatin1StringView(name), source.place());
            return;
        }
        if (!image->refusal.isEmpty()) {
            checked.problem = QStringLiteral("The %1 \"%2\" cannot be read from \"%3\": %4.")
                                  .arg(what, QLatin1StringView(name), image->location, image->refusal);
            return;
        }
        // With any other length the source has not read the bytes, so the sentence is made from
        // the size alone.
        if (image->size != expectedSize) {
            checked.problem = sizeProblemOf(image->size);
            return;
        }
        // The content check measures the bytes again, so a source that reports the right size but
        // delivers fewer bytes ends in a problem sentence, not in a read past the end.
        checked.problem = problemOf(image->bytes);
        if (checked.problem.isEmpty()) {
            checked.bytes = image->bytes;
            checked.synthetic = isSynthetic(image->bytes);
        }
    };
    const auto &entries = MapCatalogue::entries();
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        check(
            m_variants[i], QStringLiteral("variant image"), entries[i].name, entries[i].variantImageSize,
            [&](qint64 size) { return variantImageSizeProblem(entries[i], size); },
            [&](const QByteArray &image) { return variantImageProblem(entries[i], image); },
            SyntheticMark::inVariantImage);
    }
    const auto &mainImages = MapCatalogue::mainImages();
    for (int i = 0; i < MapCatalogue::kMainImageCount; ++i) {
        check(
            m_mains[i], QStringLiteral("main image"), mainImages[i].code, mainImages[i].size,
            [&](qint64 size) { return mainImageSizeProblem(mainImages[i], size); },
            [&](const QByteArray &image) { return mainImageProblem(mainImages[i], image); },
            SyntheticMark::inMainImage);
    }
}

bool CatalogueImages::isEntryIndex(int index)
{
    return index >= 0 && index < MapCatalogue::kEntryCount;
}

// The index must already have passed isEntryIndex(), because at() throws outside the table. The
// result is empty when the entry's name ends in a code that the main image table lacks.
std::optional<int> CatalogueImages::mainImageIndexOf(int entryIndex) const
{
    return MapCatalogue::findMainImage(MapCatalogue::mainImageCodeOf(MapCatalogue::entries().at(entryIndex)));
}

EntryState CatalogueImages::state(int entryIndex) const
{
    if (!isEntryIndex(entryIndex))
        return EntryState::Invalid;
    const std::optional<int> mainIndex = mainImageIndexOf(entryIndex);
    if (!mainIndex)
        return EntryState::Invalid;
    const CheckedImage &variant = m_variants.at(entryIndex);
    const CheckedImage &main = m_mains.at(*mainIndex);
    // Absence is tested first because a missing image also has a problem text and would otherwise
    // count as Invalid. An entry with a missing variant image and a damaged main image is
    // therefore Missing.
    if (variant.missing || main.missing)
        return EntryState::Missing;
    if (!variant.problem.isEmpty() || !main.problem.isEmpty())
        return EntryState::Invalid;
    return variant.synthetic || main.synthetic ? EntryState::TestData : EntryState::Valid;
}

bool CatalogueImages::isAvailable(int entryIndex) const
{
    const EntryState entryState = state(entryIndex);
    return entryState == EntryState::Valid || entryState == EntryState::TestData;
}

// Variant and main image are looked at independently, so when both are wrong the text holds two
// sentences, the variant's first.
QString CatalogueImages::problem(int entryIndex) const
{
    if (!isEntryIndex(entryIndex))
        return QStringLiteral("There is no catalogue entry number %1.").arg(entryIndex);
    QStringList problems;
    if (!m_variants[entryIndex].problem.isEmpty())
        problems << m_variants[entryIndex].problem;
    const std::optional<int> mainIndex = mainImageIndexOf(entryIndex);
    if (!mainIndex) {
        problems << QStringLiteral("The catalogue knows no main image \"%1\".")
                        .arg(MapCatalogue::mainImageCodeOf(MapCatalogue::entries().at(entryIndex)));
    } else if (!m_mains.at(*mainIndex).problem.isEmpty()) {
        problems << m_mains.at(*mainIndex).problem;
    }
    return problems.join(u' ');
}

std::optional<MapFile> CatalogueImages::buildMap(int entryIndex) const
{
    if (!isAvailable(entryIndex))
        return std::nullopt;
    // The main image index can be dereferenced unchecked because state() gives Valid or TestData
    // only after finding it. Both arguments have the same type, so swapping them would still
    // compile.
    return buildMapFile(m_mains.at(*mainImageIndexOf(entryIndex)).bytes, m_variants.at(entryIndex).bytes);
}

// Counts entries, not images: one bad main image makes every entry that refers to it unavailable.
int CatalogueImages::unavailableCount() const
{
    int count = 0;
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i)
        count += isAvailable(i) ? 0 : 1;
    return count;
}

bool CatalogueImages::holdsTestData() const
{
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        if (state(i) == EntryState::TestData)
            return true;
    }
    return false;
}

} // namespace mapforge

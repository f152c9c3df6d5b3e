// The registry of examination regions: every region file, and from them the
// regions in number order and the parts of the report in place order.

#include "report/regions/region.h"

#include <algorithm>

namespace report {

namespace {

using FileFunction = const RegionFile& (*)();

// Every region file. A new region gets its file under report/regions/ and
// its line here.
const FileFunction kRegionFiles[] = {
    regions::eyes,        regions::carotid,  regions::thyroid,         regions::breasts, regions::heart,
    regions::liver,       regions::gallbladder, regions::pancreas,     regions::spleen,  regions::kidneys,
    regions::bladder,     regions::prostate, regions::seminalVesicles, regions::testes,  regions::stomach,
    regions::bowel,       regions::appendix, regions::uterus,          regions::adnexa,  regions::pregnancy,
    regions::legs,        regions::bodySurface, regions::effusions,
};

QList<RegionDefinition> collectRegions()
{
    QList<RegionDefinition> all;
    for (FileFunction file : kRegionFiles)
        all += file().regions;
    std::sort(all.begin(), all.end(),
              [](const RegionDefinition& a, const RegionDefinition& b) { return a.number < b.number; });
    // Every number from 1 to Count exactly once: the selection and the
    // stored codes index regions by number.
    for (int i = 0; i < all.size(); ++i)
        Q_ASSERT(all.at(i).number == i + 1);
    Q_ASSERT(all.size() == region::Count);
    return all;
}

QList<ReportPart> collectParts()
{
    QList<ReportPart> all;
    for (FileFunction file : kRegionFiles)
        all += file().parts;
    std::stable_sort(all.begin(), all.end(),
                     [](const ReportPart& a, const ReportPart& b) { return a.place < b.place; });
    return all;
}

} // namespace

const QList<RegionDefinition>& regionDefinitions()
{
    static const QList<RegionDefinition> all = collectRegions();
    return all;
}

const RegionDefinition* regionDefinition(int number)
{
    const QList<RegionDefinition>& all = regionDefinitions();
    if (number < 1 || number > all.size())
        return nullptr;
    return &all.at(number - 1);
}

const QList<ReportPart>& reportParts()
{
    static const QList<ReportPart> all = collectParts();
    return all;
}

namespace regions {

QString healthySideName(int regionNumber, const QString& codes)
{
    if (regionNumber == region::Carotid)
        return carotidHealthySideName(codes);
    if (regionNumber == region::SeminalVesicles)
        return seminalVesiclesHealthySideName(codes);
    return {};
}

QString effusionLine(int regionNumber, const QString& codes)
{
    if (regionNumber == region::Uterus)
        return uterusEffusionLine(codes);
    if (regionNumber == region::VeryEarlyPregnancy || regionNumber == region::EarlyPregnancy)
        return earlyPregnancyEffusionLine(regionNumber, codes);
    return {};
}

} // namespace regions

} // namespace report

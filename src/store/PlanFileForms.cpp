/*
 * Finds stored names by table scan or cached array, and formats ids in upper case.
 */
#include "store/PlanFileForms.h"

namespace PlanFile {

const char* caseName(Repeat::Kind kind)
{
    for (const Case& c : cases) {
        if (c.kind == kind)
            return c.name;
    }
    return "never";
}

const QByteArray& rawUtf8(Channel channel)
{
    static const auto raw = [] {
        // One slot per channel, indexed by enum value, so each value must lie below the size.
        std::array<QByteArray, Channels::allCases.size()> all;
        for (Channel c : Channels::allCases)
            all[size_t(c)] = Channels::rawValue(c).toUtf8();
        return all;
    }();
    return raw[size_t(channel)];
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace PlanFile

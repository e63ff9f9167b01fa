#pragma once

#include "model/Channel.h"
#include "model/Repeat.h"

#include <array>
#include <QByteArray>
#include <QString>
#include <QUuid>

// The names that the plan file gives to the repeat rule's cases and to the channels, shared by
// its writer and its reader.
namespace PlanFile {

struct Case {
    const char* name;
    Repeat::Kind kind;
};

// The member names of the repeat rule's cases, which are also their stored form.
constexpr std::array<Case, 6> cases{{{"never", Repeat::Kind::never},
                                     {"daily", Repeat::Kind::daily},
                                     {"weekly", Repeat::Kind::weekly},
                                     {"monthly", Repeat::Kind::monthly},
                                     {"yearly", Repeat::Kind::yearly},
                                     {"everyDays", Repeat::Kind::everyDays}}};

const char* caseName(Repeat::Kind kind);

// The channels' raw values as UTF-8, compared and written without a conversion per record.
const QByteArray& rawUtf8(Channel channel);

// An id as the file stores it: upper-case hexadecimal in the 8-4-4-4-12 form, no braces.
QString idText(const QUuid& id);

} // namespace PlanFile

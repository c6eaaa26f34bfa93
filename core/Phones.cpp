/*
 * Holds the fixed list of eleven phones in Phone menu order and finds a phone by its stored code
 * with a linear scan. The returned pointers point into the static table and stay valid for the
 * whole run. Positions are in twips at 15 a pixel, so a left of 2550 is 170 pixels.
 */
#include "core/Phones.h"

#include <array>

namespace vt {

namespace {

using enum PhoneGroup;

// clang-format off
constexpr std::array<Phone, 11> kPhones{{
//   code     brand        item     caption             picture      label     preview in twips          start-up preview                   profiles
    {"3230",  "Nokia",     "N3230", "3230",             "3230.jpg",  "3230",   {2550, 4125, 2600, 2125}, {},                                Family},
    {"3650",  "Nokia",     "n3650", "3650/3660/3620",   "3650.jpg",  "3650",   {2150, 4050, 2850, 2150}, {},                                Family},
    {"6260",  "Nokia",     "N6260", "6260",             "6260.jpg",  "6260",   {2250, 3950, 2700, 2125}, {},                                Family},
    {"6630",  "Nokia",     "N6630", "6630",             "6630.jpg",  "6630",   {2550, 4125, 2600, 2125}, {},                                Family},
    {"6600",  "Nokia",     "n6600", "6600/6620",        "6600.jpg",  "6600",   {2500, 4300, 2300, 2000}, {},                                Family},
    {"7610",  "Nokia",     "n7610", "7610/6670",        "7610.jpg",  "7610",   {2400, 4050, 2675, 2180}, {},                                Family},
    {"9500",  "Nokia",     "N9500", "9300/9500",        "9500.jpg",  "9500",   {1040, 3000, 5055, 1665}, {},                                N9500},
    {"7710",  "Nokia",     "N7710", "7710",             "7710.jpg",  "7710",   {1440, 3960, 4215, 2145}, TwipsRect{1440, 3990, 4200, 2100}, N7710},
    {"ngage", "Nokia",     "ngage", "N-gage/N-gage QD", "ngage.jpg", "N-GAGE", {2500, 3950, 2000, 1950}, {},                                Family},
    {"X70",   "Panasonic", "X70",   "X700",             "x70.jpg",   "X700",   {2700, 4000, 2295, 2150}, {},                                Family},
    {"SX1",   "Siemens",   "SX1",   "SX-1",             "sx1.jpg",   "SX-1",   {2000, 4000, 2500, 2000}, {},                                SX1},
}};
// clang-format on

}  // namespace

// A view over the static table, so its order is the menu order and it never changes.
std::span<const Phone> phones()
{
    return kPhones;
}

// Compares with case included, so "x70" finds nothing while "X70" finds its row; a code not in the
// table gives null.
const Phone* phoneFor(const QString& code)
{
    for (const Phone& p : kPhones) {
        if (code == QLatin1String(p.code))
            return &p;
    }
    return nullptr;
}

}  // namespace vt

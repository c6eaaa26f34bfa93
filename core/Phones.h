#pragma once
// The phones the program converts for: one row per phone, read by the Phone menu, the choice of
// an encoding profile, the picture generator and the tests.
#include <QString>

#include <optional>
#include <span>

namespace vt {

// Which encoding profile rows serve a phone. The quality-scale family is the eight phones that
// share their rows.
enum class PhoneGroup { Family, SX1, N7710, N9500 };

// A rectangle of the client area in twips (15 twips a pixel).
struct TwipsRect {
    float left, top, width, height;
    bool operator==(const TwipsRect&) const = default;
};

struct Phone {
    const char* code;     // PhoneCode, as the settings store it (compared exactly, case included)
    const char* brand;    // object name of the Phone menu's submenu that holds the item
    const char* item;     // object name of the menu item
    const char* caption;  // the menu item's caption
    const char* picture;  // file in the "pix" folder
    const char* label;    // the model name printed on the phone in its picture
    TwipsRect preview;    // the preview laid over the phone's screen
    std::optional<TwipsRect> startUpPreview;  // where it differs at start-up
    PhoneGroup profiles;

    TwipsRect previewAtStartUp() const { return startUpPreview.value_or(preview); }
};

// In the order of the Phone menu.
std::span<const Phone> phones();
// The phone of a code, or null.
const Phone* phoneFor(const QString& code);

// The phone that start-up and the profile step take when none is stored.
inline constexpr const char* kDefaultPhoneCode = "9500";
// The file that the phones of group SX1 play with their camcorder: step 2 writes it on the
// Desktop instead of the chosen output file.
inline constexpr const char* kSX1OutputName = "DVD.3gp";
// The phone whose item the menu shows ticked in its design state.
inline constexpr const char* kDesignTickedPhoneCode = "6600";

}  // namespace vt

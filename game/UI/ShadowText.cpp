/*
 * Writes one string to both labels; numbers are converted first.
 */
#include "game/UI/ShadowText.h"

#include "engine/ui/Text.h"

void ShadowText::Set(const std::string& text) {
    face_.text = text;
    shadow_.text = text;
}

void ShadowText::Set(int value) {
    Set(std::to_string(value));
}

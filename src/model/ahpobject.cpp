/*
 * Supplies what the model's objects share: cutting a text to a number of characters, and base
 * versions of the weight operations that only report a wrong call on standard error. After that
 * report the program simply runs on.
 */
#include "model/ahpobject.h"

#include <iostream>

namespace {

void neverCalled(const char* operation) {
    std::cerr << "** AhpObject." << operation << ": I should NEVER be called ! **\n";
}

} // namespace

AhpObject::AhpObject() = default;

AhpObject::~AhpObject() {
    Name.clear();
    Hierarchy = nullptr;
}

std::string AhpObject::CutText(std::string_view text, int count) {
    // Counts UTF-8 lead bytes; continuation bytes (10xxxxxx) belong to the character before.
    int characters = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        const auto byte = static_cast<unsigned char>(text[end]);
        if ((byte & 0xC0) != 0x80) {
            // Tested only at a lead byte, so the last counted character keeps its continuation
            // bytes: "é1" cut to 1 gives both bytes of "é".
            if (characters == count)
                break;
            ++characters;
        }
        ++end;
    }
    return std::string(text.substr(0, end));
}

void AhpObject::SetWeightInvalid() {
    neverCalled("SetWeightInvalid");
}

const TIntervalArray* AhpObject::GetWeightPtr() const {
    neverCalled("GetWeightPtr");
    return nullptr;
}

void AhpObject::FindWeight() {
    neverCalled("FindWeight");
}

void AhpObject::Calculation() {
    neverCalled("Calculation");
}

void AhpObject::RemoveFrom(bool, AhpObject*) {
    neverCalled("RemoveFrom");
}

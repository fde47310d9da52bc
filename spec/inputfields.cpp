#include "spec/inputfields.h"

#include "spec/numbers.h"

std::variant<InputData, InputFields::NotANumber> InputFields::parse(const PartialTexts &texts,
                                                                    InputData over)
{
    for (int i = 0; i < InputData::FieldCount; ++i) {
        if (!texts[i])
            continue;
        const std::optional<double> value = TextToNumber(*texts[i]);
        if (!value)
            return NotANumber{i};
        over.field(i) = *value;
    }
    return over;
}

std::variant<InputData, InputFields::NotANumber> InputFields::parse(const Texts &texts)
{
    PartialTexts all;
    for (int i = 0; i < InputData::FieldCount; ++i)
        all[i] = texts[i];
    return parse(all, InputData{});
}

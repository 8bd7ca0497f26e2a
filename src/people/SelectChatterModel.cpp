/*
 * Computes the filtered list from the followed users and selects the list that matches state;
 * filtering leaves state itself unchanged.
 */
#include "people/SelectChatterModel.h"

void SelectChatterModel::filterWithString(const QString& text) {
    _arrFilter.clear();
    if (text.isEmpty()) {
        _arrFilter = _arrAttention;
        return;
    }
    for (const auto& person : _arrAttention)
        if (person->mdlNameUser.isEmpty() || person->mdlNameUser.contains(text, Qt::CaseSensitive))
            _arrFilter.append(person);
}

const SelectChatterModel::Persons& SelectChatterModel::rows() const {
    // state is a plain int, so other values are possible; a static empty list keeps the returned
    // reference valid for them.
    static const Persons kNone;
    switch (state) {
        case Attention:
            return _arrAttention;
        case Filter:
            return _arrFilter;
        case Search:
            return _arrSearch;
        default:
            return kNone;
    }
}

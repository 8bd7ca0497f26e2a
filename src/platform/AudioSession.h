#pragma once

#include <QList>

namespace pf {

// The application's audio session: whether sound only plays beside other audio (ambient) or the
// microphone records as well. The desktop has one output and no routing: the stand-in keeps the
// category and what it was asked, for tests and the demo run.
class AudioSession final {
public:
    enum class Category { Ambient, SoloAmbient, Playback, PlayAndRecord };

    static AudioSession& shared();
    static void resetForTesting();

    Category category() const { return _category; }
    void setCategory(Category category);
    // The categories set, oldest first (at most a thousand).
    QList<Category> requests() const { return _requests; }

private:
    AudioSession() = default;
    Category _category = Category::SoloAmbient;
    QList<Category> _requests;
};

}  // namespace pf

#pragma once
// Presentation settings the application chooses and the window applies: vertical sync.

namespace engine {

class QualitySettings {
public:
    /// 0 presents frames at once; 1 waits for every vertical blank (the default), 2 for every
    /// second one. The window reads it when it presents.
    [[nodiscard]] static int vSyncCount();
    /// Values below 0 are taken as 0, above 4 as 4.
    static void setVSyncCount(int count);
};

}  // namespace engine

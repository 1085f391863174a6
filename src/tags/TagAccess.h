#pragma once
// The program's shared tag-library binding. NewTagAccess replaces it with a fresh instance (fresh
// state); a caller that keeps the pointer keeps its instance alive even across a replacement.

#include <memory>

namespace sonavi {

class clsAudioGenie;

std::shared_ptr<clsAudioGenie> TagAccess();
std::shared_ptr<clsAudioGenie> NewTagAccess();
// An instance that read a file elsewhere (a title's loader) becomes the shared one.
void setTagAccess(std::shared_ptr<clsAudioGenie> instance);

} // namespace sonavi

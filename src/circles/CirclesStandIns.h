#pragma once

// Empty stand-ins, under their class names, for the screens the circle screens open whose owners
// have not landed them yet. Registered before this folder's own screens, so a real registration of
// the same name (made later) replaces its stand-in.
void registerCirclesStandIns();

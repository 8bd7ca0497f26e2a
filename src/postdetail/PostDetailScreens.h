#pragma once

// Registers the post detail's screens with the link router.
void registerPostDetailScreens();

#pragma once

// Settings for the window system, made before the QApplication exists.
void PrepareWindowSystem();

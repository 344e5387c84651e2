#pragma once

// A design's pixel values are those of a 96-dpi screen. On a denser screen the whole
// layout grows by one factor, as the framework the design comes from scales its forms
// when the screen's pixels per inch differ from the design's.

// The factor for a screen of Dpi dots per inch: Dpi / 96 rounded to the nearest quarter
// (halves round down, so 108 dpi still gives 1), never below 1, and at most 4. An unknown
// resolution (GDK gives -1) means 1.
double LayoutScale(double Dpi);

// The factor for a screen whose resolution asks for ByResolution (see LayoutScale) and a
// desktop font of DesktopSize, where the design's texts fit at FittingSize at that scale:
// people enlarge the font as often as the resolution. The font's ratio to the fitting
// size is rounded to the nearest quarter, never below 1; times ByResolution, rounded to a
// quarter again, at most 4.
double DesktopScale(double ByResolution, double DesktopSize, double FittingSize);

// Scale, or the largest quarter below it at which a design of DesignWidth by
// DesignHeight pixels, scaled, fits a room of RoomWidth by RoomHeight: the window must
// fit the monitor it is shown on, whatever resolution or font is set. Never below 1.
double FittingScale(double Scale, int DesignWidth, int DesignHeight, int RoomWidth, int RoomHeight);

// A design edge (a left, top, right or bottom) at the scale. Sizes are taken as the
// difference of their scaled edges, so that neighbours that met still meet.
int ScaledEdge(int Edge, double Scale);

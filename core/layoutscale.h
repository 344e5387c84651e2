#pragma once

// A design's pixel values are those of a 96-dpi screen. On a denser screen the whole
// layout grows by one factor, as the framework the design comes from scales its forms
// when the screen's pixels per inch differ from the design's.

// The factor for a screen of Dpi dots per inch: Dpi / 96 rounded to the nearest quarter
// (halves round down, so 108 dpi still gives 1), never below 1, and at most 4: the
// window must still fit a screen when a resolution is set absurdly high. An unknown
// resolution (GDK gives -1) means 1.
double LayoutScale(double Dpi);

// A design edge (a left, top, right or bottom) at the scale. Sizes are taken as the
// difference of their scaled edges, so that neighbours that met still meet.
int ScaledEdge(int Edge, double Scale);

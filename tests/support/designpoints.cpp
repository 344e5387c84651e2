#include "designpoints.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "testutil.h"

namespace {

// The layout rules that the design file does not hold, because the window applies them
// when it is created.
constexpr int WindowHeightOverPanel1 = 20;  // window height = Panel1's + 20
// Labels have no size of their own in the design: a point on their first characters.
constexpr int IntoLabelX = 10, IntoLabelY = 8;

struct TControl {
  std::string Parent;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  // For a group box: where its client area, its one child, begins.
  int ClientLeft = 0;
  int ClientTop = 0;
};

struct TReader {
  std::map<std::string, TControl> Controls;
  std::vector<std::string> Open;  // the objects being read, innermost last
  std::string LastClosed;         // the object a <packing> that follows belongs to
  bool InPacking = false;
  std::string Property;  // the property whose value comes next
};

void StartElement(GMarkupParseContext*, const gchar* Element, const gchar** Names,
                  const gchar** Values, gpointer Data, GError**) {
  auto& Reader = *static_cast<TReader*>(Data);
  std::string Id;
  std::string Name;
  for (int I = 0; Names[I]; ++I) {
    if (g_strcmp0(Names[I], "id") == 0) Id = Values[I];
    if (g_strcmp0(Names[I], "name") == 0) Name = Values[I];
  }
  if (g_strcmp0(Element, "object") == 0) {
    Reader.Controls[Id].Parent = Reader.Open.empty() ? "" : Reader.Open.back();
    Reader.Open.push_back(Id);
  } else if (g_strcmp0(Element, "packing") == 0) {
    Reader.InPacking = true;
  } else if (g_strcmp0(Element, "property") == 0) {
    Reader.Property = Name;
  }
}

void EndElement(GMarkupParseContext*, const gchar* Element, gpointer Data, GError**) {
  auto& Reader = *static_cast<TReader*>(Data);
  if (g_strcmp0(Element, "object") == 0) {
    Reader.LastClosed = Reader.Open.back();
    Reader.Open.pop_back();
  } else if (g_strcmp0(Element, "packing") == 0) {
    Reader.InPacking = false;
  }
  Reader.Property.clear();
}

void Text(GMarkupParseContext*, const gchar* Text, gsize Length, gpointer Data, GError**) {
  auto& Reader = *static_cast<TReader*>(Data);
  if (Reader.Property.empty() || (!Reader.InPacking && Reader.Open.empty())) return;
  const int Value = std::atoi(std::string(Text, Length).c_str());
  TControl& Control = Reader.Controls[Reader.InPacking ? Reader.LastClosed : Reader.Open.back()];
  if (Reader.InPacking && Reader.Property == "x") Control.X = Value;
  if (Reader.InPacking && Reader.Property == "y") Control.Y = Value;
  if (!Reader.InPacking && Reader.Property == "width_request") Control.Width = Value;
  if (!Reader.InPacking && Reader.Property == "height_request") Control.Height = Value;
  if (!Reader.InPacking && Reader.Property == "client-left") Control.ClientLeft = Value;
  if (!Reader.InPacking && Reader.Property == "client-top") Control.ClientTop = Value;
}

const std::map<std::string, TControl>& Design() {
  static const std::map<std::string, TControl> Controls = [] {
    const std::string File = ReadFile(DESIGN_PATH);
    TReader Reader;
    const GMarkupParser Parser = {StartElement, EndElement, Text, nullptr, nullptr};
    EXPECT_EQ(ParseMarkup(File, Parser, &Reader), "") << DESIGN_PATH;
    // Panel2 sits at the bottom of the window the creation step sizes.
    TControl& Panel2 = Reader.Controls["Panel2"];
    Panel2.Y = Reader.Controls["Panel1"].Height + WindowHeightOverPanel1 - Panel2.Height;
    TControl& GroupBoxClient = Reader.Controls["GroupBox1Client"];
    GroupBoxClient.X = Reader.Controls[GroupBoxClient.Parent].ClientLeft;
    GroupBoxClient.Y = Reader.Controls[GroupBoxClient.Parent].ClientTop;
    return Reader.Controls;
  }();
  return Controls;
}

}  // namespace

TClickPoint ClickPoint(const std::string& Name) {
  const auto& Controls = Design();
  const auto Found = Controls.find(Name);
  if (Found == Controls.end()) {
    ADD_FAILURE() << "the design has no control " << Name;
    return {0, 0};
  }
  const TControl& Control = Found->second;
  TClickPoint Point = Control.Width > 0 ? TClickPoint{Control.Width / 2, Control.Height / 2}
                                        : TClickPoint{IntoLabelX, IntoLabelY};
  // The window itself is the origin, so its own place does not count.
  for (const TControl* Each = &Control; !Each->Parent.empty(); Each = &Controls.at(Each->Parent)) {
    Point.X += Each->X;
    Point.Y += Each->Y;
  }
  return Point;
}

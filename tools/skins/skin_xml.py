"""The skin description, skin.xml, of a shipped skin.

One skin set "lumivex" with a skin for each kind of skinned control (under
the kind names) and "skinDialog.skinSelectField", the select field of the
skin choice, which shows the picture named by its property "image" with its
text below. Pictures are named relative to the skin folder.
"""

from string import Template

SKIN_SET = "lumivex"
KIND_SKINS = ("button", "textfield", "textarea", "checkbox", "selectfield", "sliderbar", "tabview")
SKIN_DIALOG_SELECT_FIELD = "skinDialog.skinSelectField"

# Nine-patch borders of the stretched pictures: left, top, right, bottom.
SCALE_MARGINS = {
    "button": (8, 8, 8, 8),
    "slider": (6, 8, 6, 8),
    "tab": (8, 8, 8, 8),
    "panel": (8, 8, 8, 8),
    "text_frame": (6, 6, 6, 6),
    "thumbnail_frame": (9, 9, 9, 9),
}

TEMPLATE = Template("""\
<?xml version="1.0"?>
<skinpackage>
  <skininfo name="${name}" version="1.0" author="Lumivex" copyright="Lumivex" image="thumbnail.png"/>
  <skinset id="lumivex">
    <!-- Push buttons: a rounded frame per state, the text centred on it. -->
    <buttonskin id="button">
      <animlayer states="normal"><file uri="images/button_normal.png"/>${button_margins}</animlayer>
      <animlayer states="hover"><file uri="images/button_hover.png"/>${button_margins}</animlayer>
      <animlayer states="down"><file uri="images/button_down.png"/>${button_margins}</animlayer>
      <animlayer states="disabled"><file uri="images/button_disabled.png"/>${button_margins}</animlayer>
      <textlayer states="normal, hover">
        <font color="${panelText}"/><contentmargins left="12" top="4" right="12" bottom="5"/>
        <contentalign halign="0.5" valign="0.5"/>
      </textlayer>
      <textlayer states="down">
        <font color="${panelText}"/><contentmargins left="12" top="5" right="12" bottom="4"/>
        <contentalign halign="0.5" valign="0.5"/>
      </textlayer>
      <textlayer states="disabled">
        <font color="${disabledText}"/><contentmargins left="12" top="4" right="12" bottom="5"/>
        <contentalign halign="0.5" valign="0.5"/>
      </textlayer>
    </buttonskin>
    <!-- Text fields are labels: the text alone, centred in the height. -->
    <fieldskin id="textfield">
      <textlayer>
        <font color="${panelText}"/><contentmargins left="2" top="1" right="2" bottom="1"/>
        <contentalign halign="0" valign="0.5"/>
      </textlayer>
    </fieldskin>
    <!-- Text areas: a flat inset frame round the wrapped text. -->
    <fieldskin id="textarea">
      <animlayer><file uri="images/text_frame.png"/>${text_frame_margins}</animlayer>
      <textlayer>
        <font color="${listText}"/><contentmargins left="8" top="6" right="8" bottom="6"/>
        <multiline/>
      </textlayer>
    </fieldskin>
${check_box}
${select_field}
    <!-- The skin choice: the skin's thumbnail with its name below; the
         chosen one framed in the accent colour. -->
    <selectfieldskin id="skinDialog.skinSelectField">
      <animlayer states="checked_normal, checked_hover, checked_disabled, unchecking">
        <file uri="images/thumbnail_frame_selected.png"/>${thumbnail_frame_margins}
      </animlayer>
      <animlayer states="unchecked_hover, checking">
        <file uri="images/thumbnail_frame_hover.png"/>${thumbnail_frame_margins}
      </animlayer>
      <animlayer states="checked_normal, checked_hover, checking, unchecked_normal, unchecked_hover, unchecking">
        <file uriprop="image"/><noscale/><contentmargins left="10" top="10" right="10" bottom="32"/>
        <contentalign halign="0.5" valign="0"/>
      </animlayer>
      <animlayer states="checked_disabled, unchecked_disabled">
        <file uriprop="image"/><noscale/><contentmargins left="10" top="10" right="10" bottom="32"/>
        <contentalign halign="0.5" valign="0"/><opacity value="0.45"/>
      </animlayer>
      <textlayer states="checked_normal, checked_hover, checking, unchecked_normal, unchecked_hover, unchecking">
        <font color="${panelText}"/><contentmargins left="6" right="6" bottom="9"/>
        <contentalign halign="0.5" valign="1"/>
      </textlayer>
      <textlayer states="checked_disabled, unchecked_disabled">
        <font color="${disabledText}"/><contentmargins left="6" right="6" bottom="9"/>
        <contentalign halign="0.5" valign="1"/>
      </textlayer>
    </selectfieldskin>
    <!-- Slider bars: a thin track, filled in the accent colour up to the
         round knob. The slider area keeps the knob inside the control. -->
    <sliderbarskin id="sliderbar">
      <sliderareamargins left="10" right="10"/>
      <background>
        <animlayer states="normal, hover, drag"><file uri="images/slider_track.png"/>${slider_margins}</animlayer>
        <animlayer states="disabled"><file uri="images/slider_track_disabled.png"/>${slider_margins}</animlayer>
      </background>
      <scalingfiller>
        <animlayer states="normal, hover, drag"><file uri="images/slider_fill.png"/>${slider_margins}</animlayer>
        <animlayer states="disabled"><file uri="images/slider_fill_disabled.png"/>${slider_margins}</animlayer>
      </scalingfiller>
      <slider>
        <animlayer states="normal"><file uri="images/slider_knob_normal.png"/>${knob_placing}</animlayer>
        <animlayer states="hover"><file uri="images/slider_knob_hover.png"/>${knob_placing}</animlayer>
        <animlayer states="drag"><file uri="images/slider_knob_drag.png"/>${knob_placing}</animlayer>
        <animlayer states="disabled"><file uri="images/slider_knob_disabled.png"/>${knob_placing}</animlayer>
      </slider>
    </sliderbarskin>
    <!-- Tab views: pill tabs in a rounded strip above a raised panel. -->
    <tabviewskin id="tabview">
      <tabarea placement="top" tabalign="left">
        <margins left="3" top="3" right="3" bottom="3"/>
        <background>
          <animlayer states="*"><file uri="images/tab_strip.png"/>${tab_margins}</animlayer>
        </background>
      </tabarea>
      <contentarea>
        <background>
          <animlayer states="*"><file uri="images/panel.png"/>${panel_margins}<contentmargins top="6"/></animlayer>
        </background>
        <margins left="10" top="16" right="10" bottom="10"/>
      </contentarea>
      <tab>
        <animlayer states="active_normal"><file uri="images/tab_active.png"/>${tab_margins}</animlayer>
        <animlayer states="active_hover"><file uri="images/tab_active_hover.png"/>${tab_margins}</animlayer>
        <animlayer states="inactive_hover"><file uri="images/tab_hover.png"/>${tab_margins}</animlayer>
        <textlayer states="active_normal, active_hover">
          <font color="${selText}"/><contentmargins left="14" top="4" right="14" bottom="5"/>
          <contentalign halign="0.5" valign="0.5"/>
        </textlayer>
        <textlayer states="inactive_normal, inactive_hover">
          <font color="${panelText}"/><contentmargins left="14" top="4" right="14" bottom="5"/>
          <contentalign halign="0.5" valign="0.5"/>
        </textlayer>
        <textlayer states="disabled">
          <font color="${disabledText}"/><contentmargins left="14" top="4" right="14" bottom="5"/>
          <contentalign halign="0.5" valign="0.5"/>
        </textlayer>
      </tab>
    </tabviewskin>
  </skinset>
</skinpackage>
""")

# Check boxes and radio-style select fields: the box at the left, the text
# beside it. "checking" and "unchecking" are shown while the button is held.
CHECK_TEMPLATE = Template("""\
    <${element} id="${kind}">
      <animlayer states="checked_normal"><file uri="images/${box}_on_normal.png"/>${box_placing}</animlayer>
      <animlayer states="checked_hover"><file uri="images/${box}_on_hover.png"/>${box_placing}</animlayer>
      <animlayer states="checked_disabled"><file uri="images/${box}_on_disabled.png"/>${box_placing}</animlayer>
      <animlayer states="unchecking"><file uri="images/${box}_on_down.png"/>${box_placing}</animlayer>
      <animlayer states="unchecked_normal"><file uri="images/${box}_off_normal.png"/>${box_placing}</animlayer>
      <animlayer states="unchecked_hover"><file uri="images/${box}_off_hover.png"/>${box_placing}</animlayer>
      <animlayer states="unchecked_disabled"><file uri="images/${box}_off_disabled.png"/>${box_placing}</animlayer>
      <animlayer states="checking"><file uri="images/${box}_off_down.png"/>${box_placing}</animlayer>
      <textlayer states="checked_normal, checked_hover, checking, unchecked_normal, unchecked_hover, unchecking">
        <font color="${panelText}"/><contentmargins left="23" top="1" right="2" bottom="1"/>
        <contentalign halign="0" valign="0.5"/>
      </textlayer>
      <textlayer states="checked_disabled, unchecked_disabled">
        <font color="${disabledText}"/><contentmargins left="23" top="1" right="2" bottom="1"/>
        <contentalign halign="0" valign="0.5"/>
      </textlayer>
    </${element}>""")


def scale_margins(name):
    left, top, right, bottom = SCALE_MARGINS[name]
    return '<scalemargins left="%d" top="%d" right="%d" bottom="%d"/>' % (left, top, right, bottom)


def hex_of(colour):
    return "#%02x%02x%02x" % tuple(int(round(value)) for value in colour[:3])


def skin_xml(name, palette, tones):
    colours = {key: palette[key] for key in ("panelText", "listText", "selText")}
    colours["disabledText"] = hex_of(tones.disabledText)
    box_placing = '<noscale/><contentmargins left="2"/><contentalign halign="0" valign="0.5"/>'
    check_boxes = {
        kind: CHECK_TEMPLATE.substitute(element=kind + "skin", kind=kind, box=box, box_placing=box_placing, **colours)
        for kind, box in (("checkbox", "check"), ("selectfield", "radio"))
    }
    text = TEMPLATE.substitute(
        name=name, check_box=check_boxes["checkbox"], select_field=check_boxes["selectfield"],
        button_margins=scale_margins("button"), slider_margins=scale_margins("slider"),
        tab_margins=scale_margins("tab"), panel_margins=scale_margins("panel"),
        text_frame_margins=scale_margins("text_frame"), thumbnail_frame_margins=scale_margins("thumbnail_frame"),
        knob_placing='<noscale/><contentalign halign="0.5" valign="0.5"/>', **colours)
    text.encode("ascii")
    return text

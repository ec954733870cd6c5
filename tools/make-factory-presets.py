#!/usr/bin/env python3
"""Writes the nineteen factory preset files into resources/presets/.

The files are committed; run this only to regenerate them. Their bytes are
fixed: the value texts below are kept exactly as the presets were first saved,
and so are the line endings (CR LF, except the tubeMix line, which ends with LF
alone; "Default.kyv" uses LF throughout and its own entry order).
Usage: tools/make-factory-presets.py [OUTPUT_DIR]
"""
import pathlib
import sys

COMMON = {"bypassOn": "0.0", "clipMode": "1.0", "globalMix": "100.0", "tonePost": "0.0"}

# name: inputGain, outputGain, toneTilt, tubeMix, tapeMix, trafoOn, outLowCutFreq, outHighCutFreq
PRESETS = {
    "Bass Huge Low End": ("0.0", "0.0", "25.60999870300293", "32.77000045776367", "11.59000015258789", "0.0", "0.0", "20001.0"),
    "Bass Mr Crunchy": ("-5.364418029785156e-7", "-5.290000438690186", "33.09999847412109", "66.69999694824219", "75.31999969482422", "0.0", "0.0", "20001.0"),
    "Bass Presence": ("-5.364418029785156e-7", "-1.190000534057617", "77.26999664306641", "18.15999984741211", "22.10999870300293", "0.0", "0.0", "20001.0"),
    "Default": ("0.00", "0.00", "50.0", "0.00", "0.00", "1.0", "0.0", "20001.0"),
    "Drums Big Rooms": ("0.0", "0.0", "19.61999893188477", "25.82999992370605", "27.51000022888184", "0.0", "0.0", "20001.0"),
    "Drums Bigger Kick": ("0.0", "0.0", "25.80999946594238", "14.42999935150146", "13.21000003814697", "1.0", "0.0", "20001.0"),
    "Drums Crunchy Rooms": ("0.0", "-0.06000053510069847", "63.16999816894531", "84.43999481201172", "27.51000022888184", "1.0", "85.0262451171875", "5887.57275390625"),
    "Drums Rounder Snare": ("0.0", "0.0", "42.43000030517578", "17.77999877929688", "82.66999816894531", "1.0", "77.77062225341797", "14358.4697265625"),
    "Drums Silky Overheads": ("0.0", "0.0", "80.65000152587891", "18.93000030517578", "16.10999870300293", "1.0", "228.0663146972656", "20001.0"),
    "FX Old Radio": ("0.0", "-2.580000400543213", "50.0", "55.28999710083008", "46.79999923706055", "1.0", "1035.511474609375", "2032.497192382812"),
    "Guitars Bright Push": ("0.0", "-5.364418029785156e-7", "70.09999847412109", "10.0", "5.0", "0.0", "50.47890090942383", "9000.0009765625"),
    "Guitars Warm Tone": ("0.0", "-5.364418029785156e-7", "39.64999771118164", "10.0", "10.0", "1.0", "50.47890090942383", "8000.00146484375"),
    "Loops Bigger Tone": ("-5.364418029785156e-7", "-5.364418029785156e-7", "25.0", "10.0", "10.0", "1.0", "0.0", "20001.0"),
    "Loops Crunchy Presence": ("-5.364418029785156e-7", "-5.364418029785156e-7", "70.0", "20.0", "20.0", "1.0", "0.0", "20001.0"),
    "Loops Warm It Up": ("-5.364418029785156e-7", "-5.000000476837158", "0.0", "10.0", "10.0", "0.0", "0.0", "8104.91943359375"),
    "My Preset": ("-5.364418029785156e-7", "-5.364418029785156e-7", "50.0", "0.0", "0.0", None, "0.0", "20001.0"),
    "Vox Analog Crunch": ("0.0", "-6.37000036239624", "50.0", "65.52999877929688", "61.72999954223633", "1.0", "0.0", "20001.0"),
    "Vox Presence": ("0.0", "-5.364418029785156e-7", "58.47999954223633", "11.63999938964844", "11.84999942779541", "1.0", "0.0", "11555.2666015625"),
    "Vox Tube Saturation": ("0.0", "-5.364418029785156e-7", "58.47999954223633", "100.0", "0.0", "1.0", "120.3276519775391", "4291.64453125"),
}

COLUMNS = ("inputGain", "outputGain", "toneTilt", "tubeMix", "tapeMix", "trafoOn", "outLowCutFreq", "outHighCutFreq")

SAVED_ORDER = ("bypassOn", "clipMode", "globalMix", "inputGain", "outHighCutFreq", "outLowCutFreq",
               "outputGain", "pushOn", "tapeMix", "toneTilt", "trafoOn", "tubeMix", "tonePost")
DEFAULT_ORDER = ("bypassOn", "inputGain", "outputGain", "trafoOn", "outLowCutFreq", "outHighCutFreq",
                 "globalMix", "clipMode", "toneTilt", "tubeMix", "tapeMix", "tonePost")


def preset_bytes(name, row):
    values = dict(COMMON)
    values.update({key: text for key, text in zip(COLUMNS, row) if text is not None})
    if name == "My Preset":
        values["pushOn"] = "0.0"

    is_default = name == "Default"
    order = DEFAULT_ORDER if is_default else SAVED_ORDER

    def line(text, param_id=None):
        ending = "\n" if is_default or param_id == "tubeMix" else "\r\n"
        return text + ending

    text = line('<?xml version="1.0" encoding="UTF-8"?>') + line("")
    text += line('<ZRXParamsV3_RESET filterOffSentinelsVersion="1">')
    for param_id in order:
        if param_id in values:
            text += line(f'  <PARAM id="{param_id}" value="{values[param_id]}"/>', param_id)
    text += line("</ZRXParamsV3_RESET>")
    return text.encode("utf-8")


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "resources" / "presets"
    out.mkdir(parents=True, exist_ok=True)
    for name, row in PRESETS.items():
        data = preset_bytes(name, row)
        (out / f"{name}.kyv").write_bytes(data)
        print(f"{len(data):5d}  {name}.kyv")


if __name__ == "__main__":
    main()

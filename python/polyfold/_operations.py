"""Keyword methods of Document for the operations scripted most, made from
the dialogs' record tables: each keyword is one field of the command's
dialog, with the field's default, range and items; a keyword not given takes
the dialog's default, never the value of an earlier call. Signatures,
docstrings and the package's stubs all come from these tables."""
from __future__ import annotations

import functools
import inspect
import numbers
import re
from dataclasses import dataclass, field
from typing import Any, Callable, Optional

import numpy as np

from . import _polyfold
from ._values import field_text, integer, warn_notices


@dataclass(frozen=True)
class Operation:
    name: str
    menu: str  # the menu path; "{choice}" in it stands for the level the choice keyword picks
    summary: str
    choice: str = ""  # the keyword that picks the command of a templated menu path
    nested: tuple = ()  # (keyword, menu path) of every dialog the command shows inside its own
    renames: dict = field(default_factory=dict)  # field name -> keyword, for this command only
    returns: str = ""  # "curvature", or an attribute name ("{choice}" as above)


OPERATIONS = (
    Operation("smooth", "Edit/Smoothing/Shape",
              "Moves the vertices by one of the smoothing flows (explicit or implicit)."),
    Operation("smooth_adaptive", "Edit/Smoothing/Shape(Adaptive)",
              "Adaptive smoothing: the face normals are filtered, then the vertices fitted to them."),
    Operation("smooth_curvature_tensor", "Edit/Smoothing/Curvature Tensor",
              "Smooths the curvature tensor: the principal curvatures, and with them the directions."),
    Operation("add_noise", "Edit/Smoothing/Noise",
              "Moves every vertex along its normal by a Gaussian amount of standard deviation noise_size "
              "(working units: the mesh's largest extent is 20), the same for the same mesh and size."),
    Operation("subdivide", "Edit/Subdivision", "One level of subdivision by the chosen scheme."),
    Operation("simplify", "Edit/Simplification (not yet)",
              "Quadric edge-collapse decimation removing the reduction_rate share of the faces."),
    Operation("detect_ridges", "Edit/Edge Detection/Local Max",
              "Ridge and ravine vertices and lines from the extrema of principal curvature.",
              nested=(("smoothing", "Edit/Smoothing/Shape"), ("adaptive_smoothing", "Edit/Smoothing/Shape(Adaptive)"),
                      ("tensor_smoothing", "Edit/Smoothing/Curvature Tensor")),
              renames={"Threshold": "connect_threshold", "Iteration": "edge_smoothing_iterations",
                       "Constant": "threshold_constant"}),
    Operation("detect_creases", "Edit/Edge Detection/Face Angle",
              "Crease lines (attribute creaseLines) from the angles between neighbouring faces.",
              nested=(("adaptive_smoothing", "Edit/Smoothing/Shape(Adaptive)"),)),
    Operation("curvature", "Visualization/Curvature/Curvature/{choice}",
              "Principal curvatures and the colour map of one curvature field; returns that field per vertex "
              "(1/length, gauss 1/length^2) in file units, or working units with units=\"working\".",
              choice="kind", returns="curvature"),
    Operation("strokes", "Visualization/Curvature/Stroke/{choice}",
              "Hatching strokes along both principal directions from random seeds, shown for one family; "
              "returns attribute \"strokes\".",
              choice="family", returns="strokes"),
    Operation("errors", "EXPERIMET/Show {choice} Error",
              "The error against the mesh as last opened, per vertex (distance, in length units) or per "
              "face (distance of unit normals); returns it.",
              choice="element", returns="{choice}Errors"),
)

# Keywords for field names the common rule turns into poor ones.
RENAMES = {
    "Iteration": "iterations",
    "Outer Iteration": "outer_iterations",
    "Volume prevervation by re-scaling": "preserve_volume",
    "Animate flow": "animate",
    "Face Normal Averaging/Inner iteration": "averaging_iterations",
    "Face Normal Integration/Inner iteration": "integration_iterations",
    "Face Normal Integration": "integration_error",
    "Similar func.": "similar_function",
    "L~2*": "l2",
    "max": "target",
    "Curvature/Iteration": "curvature_iterations",
    "Direction/Iteration": "direction_iterations",
    "Direction/Treshold": "direction_threshold",
    "Curvature/Treshold": "curvature_threshold",
    "(4) Connectting": "connect",
    "Histgram 1": "histogram_high",
    "Histgram 2": "histogram_low",
    "Hi": "histogram_high",
    "Low": "histogram_low",
    "Pre-smoothing for enhancing creases": "pre_smoothing",
    "Amount of Seed": "seeds",
}


@functools.lru_cache(maxsize=None)
def curvature_attribute(kind: str) -> str:
    """The attribute of a curvature colour map: "shape_index" shapeIndex,
    "curvedness" curvedness, "mean" meanCurvature."""
    head, *rest = kind.split("_")
    name = head + "".join(word.title() for word in rest)
    names = {a["name"] for a in _polyfold.Core().attributes()}
    return name if name in names else name + "Curvature"


def snake_case(text: str) -> str:
    """A label as an identifier: a leading "(n) " and a trailing range such as
    "(0-1)" or "[0:1]" dropped, lower case, other characters as "_"."""
    text = re.sub(r"^\(\d+\)\s*", "", text)
    text = re.sub(r"\s*[(\[][\d.\-:]+[)\]]$", "", text)
    return re.sub(r"[^a-z0-9]+", "_", text.lower()).strip("_")


@dataclass(frozen=True)
class Keyword:
    """One keyword of a method: the dialog field it sets and how."""
    name: str
    field: str
    kind: str
    default: Any
    annotation: str
    minimum: Optional[float] = None
    maximum: Optional[float] = None
    items: tuple = ()  # (alias, label) per item

    def text(self, value: Any) -> str:
        """The field text of a keyword value; TypeError or ValueError naming the keyword."""
        if self.items:
            for alias, label in self.items:
                if value in (alias, label):
                    return label
            raise ValueError(f"{self.name} takes one of {', '.join(repr(a) for a, _ in self.items)}; not {value!r}")
        if self.kind == "integer":
            number = integer(self.name, value)
        elif self.kind == "number":
            if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
                raise TypeError(f"{self.name} must be a number, not {type(value).__name__}")
            number = float(value)
        elif self.kind == "0 or 1":
            if not isinstance(value, (bool, np.bool_, numbers.Integral)) or value not in (0, 1):
                raise TypeError(f"{self.name} must be a boolean, not {value!r}")
            return field_text(self.name, bool(value))
        else:
            return field_text(self.name, value)
        if self.minimum is not None and not self.minimum <= number <= self.maximum:
            raise ValueError(f"{self.name} must be between {self.minimum:g} and {self.maximum:g}, not {number}")
        return field_text(self.name, number)


def keywords_of(menu: str, renames: dict) -> list:
    """The keywords of a command's dialog, one per field that can be changed."""
    out = []
    for f in _polyfold.Core().fields(menu):
        if not f["enabled"]:
            continue
        name = renames.get(f["name"]) or RENAMES.get(f["name"]) or snake_case(f["name"])
        kind, default = f["kind"], f["default"]
        items = tuple((snake_case(label), label) for label in f["items"])
        if items:
            default = next(alias for alias, label in items if label == default)
            annotation = "Literal[" + ", ".join(repr(alias) for alias, _ in items) + "]"
        elif kind == "integer":
            default, annotation = int(default), "int"
        elif kind == "number":
            default, annotation = float(default), "float"
        elif kind == "0 or 1":
            default, annotation = default == "1", "bool"
        else:
            annotation = "str"
        out.append(Keyword(name, f["name"], kind, default, annotation, f["minimum"], f["maximum"], items))
    names = [k.name for k in out]
    assert len(set(names)) == len(names), f"{menu}: keywords repeat: {names}"
    return out


def _keyword_doc(k: Keyword) -> str:
    if k.items:
        what = "one of " + ", ".join(f"{alias!r} ({label!r})" if alias != label else repr(alias)
                                     for alias, label in k.items)
    else:
        what = {"integer": "integer", "number": "number", "0 or 1": "boolean", "text": "text"}[k.kind]
        if k.minimum is not None:
            what += f" from {k.minimum:g} to {k.maximum:g}"
    return f"    {k.name}: {what}; default {k.default!r}. Dialog field {k.field!r}."


class Method:
    """What one operation's generated method needs: its commands, keywords,
    nested dialogs, signature and docstring."""

    def __init__(self, op: Operation, by_menu: dict) -> None:
        self.op = op
        if op.choice:
            pattern = re.escape(op.menu).replace(re.escape("{choice}"), "([^/]+)")
            self.choices = {snake_case(m.group(1)): m.group(0)
                            for m in (re.fullmatch(pattern, path) for path in _polyfold.commands()) if m}
            menu = next(iter(self.choices.values()))
        else:
            self.choices = {}
            menu = op.menu
        self.menu = menu
        self.keywords = keywords_of(menu, op.renames)
        self.nested = [(name, path, by_menu[path]) for name, path in op.nested]
        self.signature = self._signature()
        self.doc = self._doc()

    def _signature(self) -> inspect.Signature:
        keyword_only = inspect.Parameter.KEYWORD_ONLY
        parameters = [inspect.Parameter("self", inspect.Parameter.POSITIONAL_OR_KEYWORD)]
        if self.op.choice:
            literal = "Literal[" + ", ".join(repr(c) for c in self.choices) + "]"
            parameters.append(inspect.Parameter(self.op.choice, inspect.Parameter.POSITIONAL_OR_KEYWORD,
                                                annotation=literal))
        parameters += [inspect.Parameter(k.name, keyword_only, default=k.default, annotation=k.annotation)
                       for k in self.keywords]
        parameters += [inspect.Parameter(name, keyword_only, default=None, annotation="Optional[Mapping[str, Any]]")
                       for name, _, _ in self.nested]
        returns = "None"
        if self.op.returns == "curvature":
            parameters.append(inspect.Parameter("units", keyword_only, default="file",
                                                annotation="Literal['file', 'working']"))
        if self.op.returns:
            returns = "np.ndarray"
        return inspect.Signature(parameters, return_annotation=returns)

    def _doc(self) -> str:
        lines = [self.op.summary, ""]
        commands = ", ".join(repr(m) for m in self.choices.values()) if self.op.choice else repr(self.menu)
        picked = f"one of {commands}, picked by {self.op.choice}" if self.op.choice else commands
        if self.keywords:
            lines.append(f"Runs {picked} with its dialog at its defaults but for the keywords given; "
                         "the dialog values that run() and set() use are left as they were.")
        else:
            lines.append(f"Runs {picked}.")
        if self.keywords or self.nested:
            lines += ["", "Keywords:"]
        lines += [_keyword_doc(k) for k in self.keywords]
        for name, path, method in self.nested:
            lines.append(f"    {name}: the keywords of {method.op.name}() for the {path!r} dialog this command "
                         f"runs inside it, all others at their defaults.")
        return "\n".join(lines)

    def records(self, given: dict) -> list:
        """(menu path, field values) of every dialog the command uses."""
        records = []
        if self.keywords:
            records.append((self.menu, [(k.field, k.text(given[k.name])) for k in self.keywords if k.name in given]))
        for name, path, method in self.nested:
            nested = given.get(name) or {}
            unknown = set(nested) - {k.name for k in method.keywords}
            if unknown:
                raise TypeError(f"{name}: {method.op.name}() has no keyword {sorted(unknown)[0]!r}")
            records.append((path, method.records(nested)[0][1]))
        return records

    def function(self) -> Callable:
        method = self

        def operation(self, *args: Any, **kwargs: Any) -> Any:
            given = method.signature.bind(self, *args, **kwargs).arguments
            menu = method.menu
            if method.op.choice:
                choice = given[method.op.choice]
                if choice not in method.choices:
                    raise ValueError(f"{method.op.choice} takes one of {', '.join(map(repr, method.choices))}; "
                                     f"not {choice!r}")
                menu = method.choices[choice]
            units = given.get("units", "file")
            if units not in ("file", "working"):
                raise ValueError(f'units is "file" or "working", not {units!r}')
            warn_notices(self._core.run_fresh(menu, method.records(given)))
            if method.op.returns == "curvature":
                return self.attribute(curvature_attribute(choice), units)
            if method.op.returns:
                return self.attribute(method.op.returns.replace("{choice}", choice))
            return None

        operation.__name__ = operation.__qualname__ = self.op.name
        operation.__signature__ = self.signature
        operation.__doc__ = self.doc
        return operation


def methods() -> list:
    """Every operation's method, nested dialogs' methods first."""
    by_menu: dict = {}
    out = []
    for op in OPERATIONS:
        method = Method(op, by_menu)
        by_menu[method.menu] = method
        out.append(method)
    return out


def attach(cls: type) -> None:
    """Adds every operation's method to cls."""
    for method in methods():
        setattr(cls, method.op.name, method.function())

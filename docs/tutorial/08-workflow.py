"""The tutorial's workflow in Python: noise, two smoothings and their errors,
the mean curvature's distribution, and the feature lines, as numbers."""
import numpy as np
import polyfold

MESH = "samples/turned-part.ply2"


def noisy_part():
    doc = polyfold.Document()
    doc.open(MESH)
    doc.run("Edit/Smoothing/Noise", **{"Noise Size": 0.1})
    return doc


def vertex_errors(doc):
    """Distance of every vertex to the surface as opened, in file units."""
    doc.run("EXPERIMET/Show Vertex Error")
    return doc.attribute("vertexErrors")


doc = noisy_part()
errors = {"noise": vertex_errors(doc)}
doc.run("Edit/Smoothing/Shape", Method="Laplacian Flow", Iteration=10, **{"Step Size": 0.5, "Animate flow": 0})
errors["Laplacian"] = vertex_errors(doc)
doc.undo()
doc.run("Edit/Smoothing/Shape(Adaptive)", **{"Animate flow": 0})
errors["adaptive"] = vertex_errors(doc)

print(f"{'vertex error':<12} {'mean':>8} {'95th pct':>8} {'max':>8}")
for name, e in errors.items():
    print(f"{name:<12} {e.mean():8.5f} {np.percentile(e, 95):8.5f} {e.max():8.5f}")

part = polyfold.Document()
part.open(MESH)
part.run("Visualization/Curvature/Curvature/mean")
mean = part.attribute("meanCurvature", units="working")
counts, edges = np.histogram(mean, bins=6)
print("mean curvature (per working unit): vertices per bin")
for count, low, high in zip(counts, edges[:-1], edges[1:]):
    print(f"  {low:7.3f} .. {high:7.3f}  {count:5d}")

part.run("Edit/Edge Detection/Local Max", **{"(5) Visualization": "Edge"})
ridges, ravines = part.attribute("ridgeLines"), part.attribute("ravineLines")
part.run("Edit/Edge Detection/Face Angle", Threshold="Constant Angle (0-180)", **{"Constant Angle (0-180)": 165})
creases = part.attribute("creaseLines")
print(f"edges on ridge lines {len(ridges)}, ravine lines {len(ravines)}, creases {len(creases)}")

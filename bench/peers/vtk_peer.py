"""VTK's nearest equivalents of the polyfold-bench operations: on one thread
(the Sequential SMP backend) or with its TBB backend on every core."""
import vtk

from peer_common import add_times, median_ms, parse_arguments, report, selected

ITERATIONS = 20


def smooth_laplacian(mesh):
    f = vtk.vtkSmoothPolyDataFilter()
    f.SetNumberOfIterations(ITERATIONS)
    f.SetRelaxationFactor(0.5)
    f.SetConvergence(0.0)
    f.FeatureEdgeSmoothingOff()
    f.BoundarySmoothingOff()
    return f, mesh


def smooth_windowed_sinc(mesh):
    f = vtk.vtkWindowedSincPolyDataFilter()
    f.SetNumberOfIterations(ITERATIONS)
    f.SetPassBand(0.1)
    f.FeatureEdgeSmoothingOff()
    f.BoundarySmoothingOff()
    f.NormalizeCoordinatesOn()
    return f, mesh


def curvature(kind):
    def make(mesh):
        f = vtk.vtkCurvatures()
        getattr(f, f"SetCurvatureTypeTo{kind}")()
        return f, mesh
    return make


def subdivision(cls):
    def make(mesh):
        f = cls()
        f.SetNumberOfSubdivisions(1)
        return f, mesh
    return make


def normals(mesh):
    f = vtk.vtkPolyDataNormals()
    f.ComputePointNormalsOn()
    f.ComputeCellNormalsOff()
    f.SplittingOff()
    f.ConsistencyOff()
    f.AutoOrientNormalsOff()
    return f, mesh


def quadric(reduction):
    def make(mesh):
        f = vtk.vtkQuadricDecimation()
        f.SetTargetReduction(reduction)
        f.VolumePreservationOff()
        return f, mesh
    return make


def update(state):
    f, mesh = state
    f.SetInputData(mesh)
    f.Update()
    return f.GetOutput()


def main():
    args = parse_arguments(__doc__)
    if args.threads == "1":
        vtk.vtkSMPTools.SetBackend("Sequential")
        vtk.vtkSMPTools.Initialize(1)
    else:
        vtk.vtkSMPTools.SetBackend("TBB")
        vtk.vtkSMPTools.Initialize()
    vtk.vtkObject.GlobalWarningDisplayOff()
    reader = vtk.vtkPLYReader()
    reader.SetFileName(args.mesh)
    reader.Update()
    mesh = reader.GetOutput()
    vertices, faces = mesh.GetNumberOfPoints(), mesh.GetNumberOfCells()

    def run(op, call, make):
        if not selected(args, op):
            return None, None
        ms, out = median_ms(args.repeat, lambda: make(mesh), update)
        report("vtk", op, call, vertices, faces, ms, out_faces=out.GetNumberOfCells(),
               backend=vtk.vtkSMPTools.GetBackend())
        return ms, out

    run("normals", "vtkPolyDataNormals", normals)
    if selected(args, "curvature"):
        ms_max, _ = median_ms(args.repeat, lambda: curvature("Maximum")(mesh), update)
        ms_min, _ = median_ms(args.repeat, lambda: curvature("Minimum")(mesh), update)
        report("vtk", "curvature", "vtkCurvatures(Maximum)+vtkCurvatures(Minimum)", vertices, faces,
               add_times(ms_max, ms_min), backend=vtk.vtkSMPTools.GetBackend())
    run("laplacian", "vtkSmoothPolyDataFilter", smooth_laplacian)
    run("taubin-uniform", "vtkWindowedSincPolyDataFilter", smooth_windowed_sinc)
    run("loop", "vtkLoopSubdivisionFilter", subdivision(vtk.vtkLoopSubdivisionFilter))
    run("butterfly", "vtkButterflySubdivisionFilter", subdivision(vtk.vtkButterflySubdivisionFilter))
    run("linear", "vtkLinearSubdivisionFilter", subdivision(vtk.vtkLinearSubdivisionFilter))
    _, decimated = run("decimate", "vtkQuadricDecimation", quadric(1.0 - args.target_faces / faces))
    if decimated is None:
        return
    writer = vtk.vtkPLYWriter()
    writer.SetFileName(args.decimated)
    writer.SetFileTypeToBinary()
    writer.SetInputData(decimated)
    writer.Write()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws a volume that tjmap-grains --volume wrote into a PNG picture, with VTK's own
readers and renderer (Debian: python3-vtk9; without a display, under xvfb-run): on the
left the volume's outer faces in the grains' colours (IPFColor), on the right its triple
lines (dark tubes) and quadruple points (red balls) inside the volume's outline.

    xvfb-run -a python3 docs/render_volume.py BASE_volume.vti BASE_triple_lines.vtp OUT.png
"""
import sys

import vtk


def renderer(viewport):
    r = vtk.vtkRenderer()
    r.SetViewport(*viewport)
    r.SetBackground(1, 1, 1)
    return r


def actor(port, colour=None):
    """An actor of what port gives: in one colour, or (None) in its cells' IPFColor."""
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(port)
    if colour is None:
        mapper.SetScalarModeToUseCellFieldData()
        mapper.SelectColorArray("IPFColor")
        mapper.SetColorModeToDirectScalars()
    else:
        mapper.ScalarVisibilityOff()
    a = vtk.vtkActor()
    a.SetMapper(mapper)
    if colour is not None:
        a.GetProperty().SetColor(*colour)
    return a


def main(vti, vtp, out):
    image = vtk.vtkXMLImageDataReader()
    image.SetFileName(vti)
    image.Update()
    lines = vtk.vtkXMLPolyDataReader()
    lines.SetFileName(vtp)
    lines.Update()

    # The grains on the volume's faces, in their colours.
    faces = vtk.vtkDataSetSurfaceFilter()
    faces.SetInputConnection(image.GetOutputPort())
    volume_actor = actor(faces.GetOutputPort())

    # The triple lines as tubes, the quadruple points as balls, in the volume's outline.
    spacing = min(image.GetOutput().GetSpacing())
    only_lines = vtk.vtkPolyData()
    only_lines.SetPoints(lines.GetOutput().GetPoints())
    only_lines.SetLines(lines.GetOutput().GetLines())
    tubes = vtk.vtkTubeFilter()
    tubes.SetInputData(only_lines)
    tubes.SetRadius(0.3 * spacing)
    tubes.SetNumberOfSides(8)
    tube_actor = actor(tubes.GetOutputPort(), (0.15, 0.2, 0.35))

    points = vtk.vtkPolyData()
    points.SetPoints(lines.GetOutput().GetPoints())
    points.SetVerts(lines.GetOutput().GetVerts())
    only_points = vtk.vtkCleanPolyData()
    only_points.SetInputData(points)
    ball = vtk.vtkSphereSource()
    ball.SetRadius(0.9 * spacing)
    balls = vtk.vtkGlyph3D()
    balls.SetInputConnection(only_points.GetOutputPort())
    balls.SetSourceConnection(ball.GetOutputPort())
    ball_actor = actor(balls.GetOutputPort(), (0.85, 0.1, 0.1))

    outline = vtk.vtkOutlineFilter()
    outline.SetInputConnection(image.GetOutputPort())
    outline_actor = actor(outline.GetOutputPort(), (0.3, 0.3, 0.3))

    left, right = renderer((0, 0, 0.5, 1)), renderer((0.5, 0, 1, 1))
    left.AddActor(volume_actor)
    right.AddActor(tube_actor)
    right.AddActor(ball_actor)
    right.AddActor(outline_actor)
    for r in (left, right):
        camera = r.GetActiveCamera()
        camera.SetViewUp(0, 0, 1)
        camera.SetPosition(1, -1.6, 0.9)
        camera.SetFocalPoint(0, 0, 0)
    left.ResetCamera()
    right.SetActiveCamera(left.GetActiveCamera())
    left.GetActiveCamera().Zoom(0.9)

    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(1200, 700)
    window.AddRenderer(left)
    window.AddRenderer(right)
    window.Render()
    grab = vtk.vtkWindowToImageFilter()
    grab.SetInput(window)
    grab.Update()
    png = vtk.vtkPNGWriter()
    png.SetFileName(out)
    png.SetInputConnection(grab.GetOutputPort())
    png.Write()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])

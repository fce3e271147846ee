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
    face_mapper = vtk.vtkPolyDataMapper()
    face_mapper.SetInputConnection(faces.GetOutputPort())
    face_mapper.SetScalarModeToUseCellFieldData()
    face_mapper.SelectColorArray("IPFColor")
    face_mapper.SetColorModeToDirectScalars()
    volume_actor = vtk.vtkActor()
    volume_actor.SetMapper(face_mapper)

    # The triple lines as tubes, the quadruple points as balls, in the volume's outline.
    only_lines = vtk.vtkPolyData()
    only_lines.SetPoints(lines.GetOutput().GetPoints())
    only_lines.SetLines(lines.GetOutput().GetLines())
    spacing = min(image.GetOutput().GetSpacing())
    tubes = vtk.vtkTubeFilter()
    tubes.SetInputData(only_lines)
    tubes.SetRadius(0.3 * spacing)
    tubes.SetNumberOfSides(8)
    tube_mapper = vtk.vtkPolyDataMapper()
    tube_mapper.SetInputConnection(tubes.GetOutputPort())
    tube_mapper.ScalarVisibilityOff()
    tube_actor = vtk.vtkActor()
    tube_actor.SetMapper(tube_mapper)
    tube_actor.GetProperty().SetColor(0.15, 0.2, 0.35)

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
    ball_mapper = vtk.vtkPolyDataMapper()
    ball_mapper.SetInputConnection(balls.GetOutputPort())
    ball_mapper.ScalarVisibilityOff()
    ball_actor = vtk.vtkActor()
    ball_actor.SetMapper(ball_mapper)
    ball_actor.GetProperty().SetColor(0.85, 0.1, 0.1)

    outline = vtk.vtkOutlineFilter()
    outline.SetInputConnection(image.GetOutputPort())
    outline_mapper = vtk.vtkPolyDataMapper()
    outline_mapper.SetInputConnection(outline.GetOutputPort())
    outline_actor = vtk.vtkActor()
    outline_actor.SetMapper(outline_mapper)
    outline_actor.GetProperty().SetColor(0.3, 0.3, 0.3)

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
